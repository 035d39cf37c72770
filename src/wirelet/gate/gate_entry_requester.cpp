/*
 * Downloads a text with retries and hands it over raw or parsed as a GateEntryConfig. Both
 * RequestGateEntry overloads go through Begin, and Update then moves the request from attempt to
 * attempt until Succeed or Fail calls the one callback that matches m_style. The callback runs
 * with the state already Idle, which is what lets it start the next request.
 */
#include "wirelet/gate/gate_entry_requester.h"

#include "base/utf8.h"
#include "core/logging/logger.h"

namespace WireletHelper {
namespace {

constexpr Tessaroc::LazyLogger<"GateEntryRequester"> kLog;
constexpr auto kSlowBody = std::chrono::seconds(15);

}  // namespace

void GateEntryRequester::RequestGateEntry(std::string url, ConfigCallback callback, int retryCount, float timeOut) {
  // Has to come before the callback is stored, because Begin clears both callbacks.
  Begin(std::move(url), ResponseStyle::GateEntryConfig, retryCount, timeOut);
  m_configCallback = std::move(callback);
}

void GateEntryRequester::RequestGateEntry(std::string url, TextCallback callback, int retryCount, float timeOut) {
  Begin(std::move(url), ResponseStyle::RawString, retryCount, timeOut);
  m_textCallback = std::move(callback);
}

void GateEntryRequester::Begin(std::string url, ResponseStyle style, int retryCount, float timeOut) {
  Clear();
  m_url = std::move(url);
  m_style = style;
  m_attemptLimit = retryCount;
  m_timeOut = timeOut;
  m_state = InnerState::StartRequest;
}

void GateEntryRequester::Clear() {
  m_state = InnerState::Idle;
  m_url.clear();
  m_configCallback = nullptr;
  m_textCallback = nullptr;
  m_transfer.reset();
  m_failedAttempts = 0;
  m_stall = {};
}

void GateEntryRequester::Update() {
  switch (m_state) {
    case InnerState::Idle:
      return;
    case InnerState::StartRequest:
      return StartAttempt();
    case InnerState::Requesting:
      return WatchAttempt();
    case InnerState::Retry:
      return RetryOrFail();
    case InnerState::RequestSuccess:
      return Succeed();
    case InnerState::RequestFailure:
      return Fail();
  }
}

void GateEntryRequester::StartAttempt() {
  // Each attempt starts with a fresh watch; the progress of the one before must not count towards
  // its stall.
  m_stall = {};
  kLog->DebugFormat("Start Request {0}", m_url);
  // Besides the stall, which runs on the game's time: a body that trickles, and so never stalls, ends too.
  m_transfer = std::make_unique<Host::Http::Transfer>(Host::Http::Request{.url = m_url, .bodyTimeout = kSlowBody});
  m_state = InnerState::Requesting;
}

void GateEntryRequester::WatchAttempt() {
  if (!m_transfer->IsDone()) {
    if (m_stall.Stalled(m_transfer->Progress(), m_timeOut)) m_state = InnerState::Retry;
    return;
  }
  const Host::Http::Response& response = m_transfer->Result();
  // Presumes failure, so an error or an unlisted status leads to Retry; only 200 and 304 replace
  // it below.
  m_state = InnerState::Retry;
  if (response.IsError())
    return kLog->ErrorFormat("Request Error. code: {0}, error:{1}", response.status, response.error);
  kLog->DebugFormat("Response Code:{0}", response.status);
  if (response.status == 200 || response.status == 304) m_state = InnerState::RequestSuccess;
}

void GateEntryRequester::RetryOrFail() {
  m_transfer.reset();
  // The limit counts attempts, the first included: with 3, the first and second failures start
  // again and the third ends in RequestFailure. A limit of 0 still allows one attempt.
  m_state = ++m_failedAttempts < m_attemptLimit ? InnerState::StartRequest : InnerState::RequestFailure;
  if (m_state == InnerState::StartRequest) kLog->DebugFormat("Begin Retry. retry count:{0}", m_failedAttempts);
}

void GateEntryRequester::Succeed() {
  // Set before the callback; done afterwards, it would cancel a request started from inside it.
  m_state = InnerState::Idle;
  // Copies the body out while the transfer still lives, and leaves m_transfer empty for a new
  // request.
  const std::string text(Tessaroc::AsText(std::exchange(m_transfer, nullptr)->Result().body));
  std::optional<GateEntryConfig> config;
  try {
    if (!Tessaroc::Utf8::IsValid(text)) throw Tessaroc::FormatError("the text is not UTF-8");
    kLog->DebugFormat("config content:{0}", text);
    if (m_style == ResponseStyle::GateEntryConfig) config = GateEntryConfig::ReadFromJson(text);
  } catch (const Tessaroc::Error& error) {
    kLog->ErrorFormat("parse gate entry config failed. error:{0}, call stack:", error.what());
    // A text that arrived but cannot be read is reported at once, without using the attempts that
    // remain.
    return Fail();
  }
  // config is filled only in the GateEntryConfig style, so it also tells which of the two
  // callbacks was set.
  config ? m_configCallback(true, config) : m_textCallback(true, text);
}

void GateEntryRequester::Fail() {
  m_state = InnerState::Idle;
  m_style == ResponseStyle::RawString ? m_textCallback(false, std::nullopt) : m_configCallback(false, std::nullopt);
}

}  // namespace WireletHelper
