#pragma once

#include <memory>

#include "host/net/http.h"
#include "host/net/stall_watch.h"
#include "wirelet/gate/gate_entry_config.h"

namespace WireletHelper {

/// Fetches the gate entry list, trying again after an error or a stall. The game calls Update once a frame; the
/// callback runs inside it, once, and may start another request. Main thread only.
class GateEntryRequester {
 public:
  enum class InnerState { Idle, StartRequest, Requesting, Retry, RequestSuccess, RequestFailure };
  enum class ResponseStyle { RawString, GateEntryConfig };

  using ConfigCallback = Tessaroc::Delegate<void(bool success, const std::optional<GateEntryConfig>& config)>;
  using TextCallback = Tessaroc::Delegate<void(bool success, const std::optional<std::string>& text)>;

  /// Replaces any request in progress. `retryCount` is the number of attempts; `timeOut` is how many scaled seconds an
  /// attempt may go without progress.
  void RequestGateEntry(std::string url, ConfigCallback callback, int retryCount = 3, float timeOut = 4);
  void RequestGateEntry(std::string url, TextCallback callback, int retryCount = 3, float timeOut = 4);

  /// Abandons the request without a callback.
  void Clear();
  void Update();

  InnerState State() const { return m_state; }
  ResponseStyle RspStyle() const { return m_style; }

 private:
  void Begin(std::string url, ResponseStyle style, int retryCount, float timeOut);
  void StartAttempt();
  void WatchAttempt();
  void RetryOrFail();
  void Succeed();
  void Fail();

  InnerState m_state = InnerState::Idle;
  ResponseStyle m_style = ResponseStyle::GateEntryConfig;
  std::string m_url;
  ConfigCallback m_configCallback;
  TextCallback m_textCallback;
  int m_attemptLimit = 3;
  float m_timeOut = 4;

  std::unique_ptr<Host::Http::Transfer> m_transfer;
  int m_failedAttempts = 0;
  Host::Http::StallWatch m_stall;
};

}  // namespace WireletHelper
