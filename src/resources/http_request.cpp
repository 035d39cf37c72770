/*
 * Loads a document as a state machine that Update moves on step by step, with retries and one
 * overall time limit. Load starts the first attempt, WatchAttempt judges it in flight,
 * RetryOrGiveUp sends the state back to Begin or ends the load, and Report hands over the result.
 * m_watch spans all attempts of a load, while m_stall, m_counted and m_attempt belong to a single
 * one.
 */
#include "resources/http_request.h"

#include <utility>

#include "base/format.h"
#include "core/logging/logger.h"
#include "host/net/http.h"
#include "resources/file_server_choice.h"

using Tessaroc::AppUpdaterLib::Runtime::FetchLimit;
using Tessaroc::AppUpdaterLib::Runtime::FileServerChoice;

constexpr Tessaroc::LazyLogger<"HttpRequest"> kLog;

namespace {

/// The host's error text after the address that it begins with, which the log line names apart.
std::string_view WithoutAddress(std::string_view error, std::string_view url) {
  // For the address "u?x", the error "u: timed out" becomes "timed out"; an error that does not
  // begin with "u: " comes back whole.
  const std::string_view shown = url.substr(0, url.find_first_of("?#"));
  return error.starts_with(shown) && error.substr(shown.size()).starts_with(": ") ? error.substr(shown.size() + 2)
                                                                                  : error;
}

}  // namespace

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

void HttpRequest::Load(std::string url, Callback callback) {
  if (m_state != LoadState::Idle) return;
  m_url = std::move(url);
  m_callback = std::move(callback);
  m_retryCount = 0;
  m_lastError.clear();
  // Started once per load, not per attempt, so a retry does not restart the time limit.
  m_watch.Start();
  BeginAttempt();
}

void HttpRequest::Update() {
  switch (m_state) {
    case LoadState::Idle:
      return;
    case LoadState::Begin:
      return BeginAttempt();
    case LoadState::InFlight:
      return WatchAttempt();
    case LoadState::AttemptFailed:
      return RetryOrGiveUp();
    case LoadState::Succeeded:
      return Report(std::move(m_attempt->Result().body));
    case LoadState::Failed:
      return Report(std::nullopt);
  }
}

void HttpRequest::Clear() {
  m_state = LoadState::Idle;
  m_attempt.reset();
  m_callback = nullptr;
}

uint64_t HttpRequest::LoadSize() { return m_attempt ? m_lastSize = m_attempt->ReceivedBytes() : m_lastSize; }

void HttpRequest::BeginAttempt() {
  m_stall = {};
  m_counted = 0;
  kLog->DebugFormat("Downloading {0}", m_url);
  m_attempt =
      std::make_unique<Host::Http::Transfer>(Host::Http::Request{.url = m_url, .largestBody = kLargestDocument});
  m_state = LoadState::InFlight;
}

void HttpRequest::WatchAttempt() {
  if (m_attempt->IsDone()) {
    const Host::Http::Response& response = m_attempt->Result();
    // The host's error text already names the address.
    if (response.IsError()) return FailAttempt(WithoutAddress(response.error, m_url), response.error);
    kLog->DebugFormat("responseCode : {0}", response.status);
    // Any other status, such as 404, goes through the retries as well.
    m_state = response.status == 200 || response.status == 304 ? LoadState::Succeeded : LoadState::AttemptFailed;
    if (m_state == LoadState::AttemptFailed) m_lastError = Tessaroc::Format("{0}: status {1}", m_url, response.status);
    return;
  }
  const uint64_t received = m_attempt->ReceivedBytes();
  // Passes on the increase alone: after 100 bytes and then 250, m_watch is told 100 and then 150.
  m_watch.Count(received - std::exchange(m_counted, received));
  // A server that drips a byte now and then never stalls.
  if (m_watch.IsOver()) {
    // Logs the status while m_attempt still exists; GiveUp then drops it and replaces the cause
    // and state set here.
    FailAttempt("", {});
    return GiveUp();
  }
  const float limit = received == 0 ? static_cast<float>(FetchLimit::kFirstByte.count()) : allDuration;
  if (m_stall.Stalled(m_attempt->Progress(), limit)) {
    FailAttempt("", Tessaroc::Format("{0}: no progress for {1} seconds", m_url, limit));
  }
}

void HttpRequest::GiveUp() {
  m_lastError = Tessaroc::Format("{0}: {1}", m_url, m_watch.Cause());
  FileServerChoice::Instance().GiveUp(m_url, m_lastError);
  m_attempt.reset();
  m_state = LoadState::Failed;
}

void HttpRequest::FailAttempt(std::string_view error, std::string cause) {
  kLog->ErrorFormat("{0}:{1}:{2}", m_attempt->Status(), error, m_url);
  m_lastError = std::move(cause);
  m_state = LoadState::AttemptFailed;
}

void HttpRequest::RetryOrGiveUp() {
  if (m_watch.IsOver()) return GiveUp();
  m_attempt.reset();
  // With retryAllCount at 3, the first two failures lead to Begin and the third to Failed.
  m_state = ++m_retryCount < retryAllCount ? LoadState::Begin : LoadState::Failed;
  if (m_state == LoadState::Begin) kLog->InfoFormat("retry:{0},url：{1}", m_retryCount, m_url);
}

void HttpRequest::Report(std::optional<Tessaroc::Bytes> data) {
  // Copied out, since Clear drops m_callback. Clearing first makes the state Idle, so the callback
  // can start a load; no member is touched after the call, so it can also destroy the loader.
  const Callback callback = m_callback;
  Clear();
  callback(std::move(data));
}
