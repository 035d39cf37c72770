#include "wirelet/http/sequential_http_client.h"

#include "core/messenger/messenger.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/wirelet_util.h"
#include "wirelet/http/gate_error.h"

namespace WireletHelper {
namespace {

using Tessaroc::LifeToken;
using enum ProtoHttpRequestState;

constexpr int kServiceUnavailable = 503;

void BroadcastEntryVersion(const std::string& version) {
  Tessaroc::Core::MessengerSystem::Messenger::Broadcast<std::string>(ResVersionEventDef::GateEntryUpdated, version);
}

}  // namespace

void SequentialHttpClient::SetGateHeader(const std::string& version, const std::string& channel,
                                         const std::string& gateEntry, const std::string& stickinessCookie,
                                         const TextMap& header) {
  WireletUtil& codec = WireletUtil::Instance();
  codec.SetCustomHeaderContent(GateKey::kClientVersion, version);
  codec.SetCustomHeaderContent(GateKey::kChannel, channel);
  codec.SetCustomHeaderContent(GateKey::kEntryVersion, gateEntry);
  for (const auto& [name, value] : header) codec.SetCustomHeaderContent(name, value);
  if (!stickinessCookie.empty()) codec.SetCustomHeaderContent(GateKey::kStickinessCookie, stickinessCookie);
}

void SequentialHttpClient::PostRequestBytes(std::string url, Bytes sendData, int32_t sequenceId, TextMap header) {
  Enqueue({std::move(url), sequenceId, std::move(sendData), std::move(header)});
}

void SequentialHttpClient::Update() {
  const LifeToken life = Life();
  Evt_Update();
  if (!life || !m_enableSendRequest) return;
  if (!m_current) return StartNext();
  if (m_current->State == Responsed || m_current->State == Reqeusted) return EndCurrent();
  if (TurnsSlow(*m_current)) OnResponseOutExpectTime();
}

void SequentialHttpClient::StartNext() {
  const LifeToken life = Life();
  FillQueue();
  if (!life || m_current || m_requests.empty()) return;
  RequestPtr next = std::move(m_requests.front());
  m_requests.pop_front();
  Begin(std::move(next));
}

void SequentialHttpClient::Begin(RequestPtr request) {
  const LifeToken life = Life();
  m_current = request;
  request->State = None;
  OnRequestBegin();
  if (life && m_current == request) Send(request, SchemeInUse());
}

void SequentialHttpClient::EndCurrent() {
  const LifeToken life = Life();
  const RequestPtr request = m_current;
  OnRequestEnd();
  if (!life || m_current != request) return;
  m_current.reset();
  if (request->State == Responsed) return;
  if (EnableAutoRetry && request->RequestCount <= MaxRetry) return Begin(request);
  m_lastFailed = request;
  OnGiveUp(*request);
}

bool SequentialHttpClient::Retry() {
  if (!m_lastFailed || m_current) {
    Tessaroc::OrSilent(Logger()).Warn(m_lastFailed ? "手动重发请求失败，当前已有新的请求被发送过"
                                                   : "手动重发请求失败，找不到上次发送失败的请求");
    return false;
  }
  m_enableSendRequest = true;
  Begin(m_lastFailed);
  return true;
}

void SequentialHttpClient::Stop() {
  if (HttpAgent) HttpAgent->CancelPendingRequests();
  m_requests.clear();
  m_current = m_lastFailed = nullptr;
  m_enableSendRequest = true;
  OnStop();
}

TextMap SequentialHttpClient::PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) {
  return StandardHeaders(request, scheme);
}

void SequentialHttpClient::OnAnswered(const RequestPtr& request, TextMap headers, Bytes body) {
  const LifeToken life = Life();
  OnHeaders(*request, headers);
  if (ListenerFailsTheSend()) {
    try {
      Evt_RecvHeader(request->SequenceId, headers);
      if (life) Evt_RecvResponse(body);
    } catch (...) {
      if (life) FailInListener(*request);
    }
  } else {
    Contain([&] { Evt_RecvHeader(request->SequenceId, headers); });
    if (life) Contain([&] { Evt_RecvResponse(body); });
  }
  if (life) OnReply(*request, headers, body);
}

void SequentialHttpClient::OnFailed(const RequestPtr& request, const SendFailure& failure) {
  const bool mayBeRefusal = EnableCheckGateEntryUpdate && request->ResultCode == kServiceUnavailable;
  if (!mayBeRefusal || !GateHttpErrorBody::JsonOf(failure.body)) return ReportFailure(*request, failure);
  // Held in flight, with the queue behind it, until the game has dealt with the gate and stops us.
  request->State = Reqeusting;
  CheckGateError(failure.body);
}

bool SequentialHttpClient::CheckGateError(ByteView recvData) const {
  if (const std::optional<std::string> version = NewEntryVersion(recvData)) BroadcastEntryVersion(*version);
  return GateHttpErrorBody::JsonOf(recvData).has_value();
}

std::optional<std::string> SequentialHttpClient::NewEntryVersion(ByteView body) const {
  const std::optional<std::string_view> json = GateHttpErrorBody::JsonOf(body);
  if (!json) return std::nullopt;
  OnGateError(Tessaroc::AsText(body));
  try {
    const GateErrorInfomation refusal = GateErrorInfomation::Parse(*json);
    return refusal.Err == "EntranceUpdated" ? std::optional(refusal.version) : std::nullopt;
  } catch (const Tessaroc::FormatError&) {
    return std::nullopt;
  }
}

}  // namespace WireletHelper
