#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/delegate.h"
#include "host/net/stall_watch.h"
#include "resources/fetch_limit.h"

namespace Host::Http {
class Transfer;
}

/// Loads one address or built-in file at a time, in up to three attempts, which together are held to the updater's
/// FetchLimit: past it the load fails at once, LastError says so, and FileServerChoice hears that the server has been
/// given up on. An attempt waits FetchLimit::kFirstByte for its first byte, and allDuration for each later one. Its
/// owner calls Update once a frame.
class HttpRequest {
 public:
  /// The most bytes that one load may bring: room for a manifest of 300,000 files with names of 60 characters, which
  /// takes some 70 MB. A longer answer fails the attempt before it is held, and LastError names the bound.
  static constexpr uint64_t kLargestDocument = uint64_t{128} << 20;

  /// Gets the body, which is its own to keep, or nothing after the last failed attempt. It may start the next load, or
  /// destroy the loader.
  using Callback = Tessaroc::Delegate<void(std::optional<Tessaroc::Bytes>)>;

  HttpRequest();
  ~HttpRequest();

  /// Sends the first attempt at once. Ignored while another load runs.
  void Load(std::string url, Callback callback);
  void Update();

  /// Abandons the load: its callback never runs.
  void Clear();

  const std::string& CurrentUrl() const { return m_url; }
  /// Why the last load failed, with its address; empty after a success.
  const std::string& LastError() const { return m_lastError; }

  /// The bytes that the present attempt, or else the last one asked about, has received.
  uint64_t LoadSize();

  int retryAllCount = 3;
  float allDuration = 4;  ///< Scaled seconds without progress that fail an attempt, once its first byte has come.

 private:
  enum class LoadState { Idle, Begin, InFlight, AttemptFailed, Succeeded, Failed };

  void BeginAttempt();
  void WatchAttempt();
  /// `error` is the request's own, for the log line; `cause` goes into LastError.
  void FailAttempt(std::string_view error, std::string cause);
  void GiveUp();
  void RetryOrGiveUp();
  void Report(std::optional<Tessaroc::Bytes> data);

  LoadState m_state = LoadState::Idle;
  std::string m_url;
  Callback m_callback;
  std::unique_ptr<Host::Http::Transfer> m_attempt;
  Host::Http::StallWatch m_stall;
  Tessaroc::AppUpdaterLib::Runtime::FetchWatch m_watch;
  uint64_t m_counted = 0;  ///< Of the attempt in flight, as far as m_watch has been told.
  int m_retryCount = 0;
  uint64_t m_lastSize = 0;
  std::string m_lastError;
};
