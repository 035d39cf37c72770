#include "wirelet/http/wirelet_http_client_disorder.h"

#include "base/crypto.h"
#include "base/text.h"
#include "netutils/common.pb.h"
#include "wirelet/codec/message_on_demand.h"
#include "wirelet/codec/packet_builder.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {
namespace {

using Tessaroc::Format;
using Tessaroc::LifeToken;
using enum HttpPipelineState;

constexpr Tessaroc::LazyLogger<"WireLetHttpClientDisorder"> kLog;

std::string RandomGuid() {
  Bytes bytes = Tessaroc::Crypto::RandomBytes(16);
  bytes[6] = 0x40 | (bytes[6] & 0x0F);
  bytes[8] = 0x80 | (bytes[8] & 0x3F);
  std::string text = Tessaroc::ToHex(bytes);
  for (const size_t at : {8, 13, 18, 23}) text.insert(at, 1, '-');
  return text;
}

}  // namespace

Tessaroc::ILogger* WireLetHttpClientDisorder::Logger() const { return kLog.Get(); }

bool WireLetHttpClientDisorder::LogsTraffic() const {
  return EnableProtoLog && kLog->IsEnabled(Tessaroc::LoggerModule::Runtime::Level::Debug);
}

void WireLetHttpClientDisorder::Init(bool queueMode, int batchLimit) {
  EnableBatchRequest = queueMode;
  MaxBatchCount = batchLimit;
}

void WireLetHttpClientDisorder::PostRequestMsg(std::string url, const Message& msg, MessageHandler callback) {
  HttpRawProto message{std::move(url), WireletUtil::Instance().GetRawProto(msg)};
  m_replyHandlers.Add(message.RawProto.Passthrough, std::move(callback));
  if (m_sessionKey.empty()) m_sessionKey = RandomGuid();
  if (PipelineState != NoSession) return m_messages.push_back(std::move(message));
  std::deque<HttpRawProto> opener{std::move(message)};
  Pack(opener, 1);
  Send(m_requests.back().request, Scheme);
}

void WireLetHttpClientDisorder::PostRequestBytes(std::string url, int32_t sequenceId, Bytes data) {
  m_requests.push_back({std::make_shared<HttpProtoRequest>(std::move(url), sequenceId, std::move(data))});
  if (PipelineState == NoSession) Send(m_requests.back().request, Scheme);
}

void WireLetHttpClientDisorder::Pack(std::deque<HttpRawProto>& messages, int maxCount) {
  PacketBuilder packet(ProtoPacketType::RawPacket);
  const std::string url = messages.front().Url;
  do {
    const RawProto& proto = messages.front().RawProto;
    packet.Add(proto);
    if (LogsTraffic()) kLog->DebugFormat("[HTTP][Send] {0}", proto.ProtoLog());
    messages.pop_front();
  } while (!messages.empty() && messages.front().Url == url && packet.HasRoomFor(messages.front().RawProto, maxCount));
  packet.AddLayerMarkers();
  m_requests.push_back({std::make_shared<HttpProtoRequest>(url, packet.SequenceId(), packet.Write().value())});
}

void WireLetHttpClientDisorder::Update() {
  const LifeToken life = Life();
  Evt_Update();
  if (life) SendWaiting();
  while (life && !m_requests.empty() && m_requests.front().reply) {
    const Bytes body = std::move(*m_requests.front().reply);
    m_requests.pop_front();
    Apply(body);
  }
  for (size_t i = 0; life && i < m_requests.size(); ++i) {
    if (TurnsSlow(*m_requests[i].request)) OnResponseOutExpectTime();
  }
}

void WireLetHttpClientDisorder::SendWaiting() {
  if (EnableBatchRequest && !m_messages.empty()) Pack(m_messages, MaxBatchCount);
  while (!EnableBatchRequest && !m_messages.empty()) Pack(m_messages, 1);
  if (PipelineState != ExistSession) return;
  for (const Pending& pending : m_requests) {
    if (pending.request->State == ProtoHttpRequestState::None) Send(pending.request, Scheme);
  }
}

void WireLetHttpClientDisorder::Stop() {
  if (HttpAgent) HttpAgent->CancelPendingRequests();
  m_replyHandlers.Clear();
  m_requests.clear();
  m_messages.clear();
}

TextMap WireLetHttpClientDisorder::PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) {
  if (PipelineState == NoSession) PipelineState = CreateSession;
  TextMap headers = StandardHeaders(request, scheme, /*warnOfRefusals=*/false);
  if (scheme == HttpScheme::HttpClient && HttpToken.empty()) headers.Set(WireletUtil::kTokenHeader, "");
  headers.Set("x-pipeline-sequence-id", std::to_string(request.SequenceId));
  headers.Set("x-pipeline-session-key", m_sessionKey);
  if (!m_serverKey.empty()) headers.Set("x-pipeline-server-key", m_serverKey);
  if (!m_cookies.empty()) headers.Set("Cookie", m_cookies);
  return headers;
}

void WireLetHttpClientDisorder::OnAnswered(const RequestPtr& request, TextMap headers, Bytes body) {
  for (const auto& [name, value] : headers) {
    if (!Host::Http::IsValidHeader(name, value)) continue;
    if (m_serverKey.empty() && Tessaroc::EqualsIgnoringCase(name, "x-pipeline-server-key")) m_serverKey = value;
    if (m_cookies.empty() && Tessaroc::EqualsIgnoringCase(name, "set-cookie")) m_cookies = value;
  }
  if (PipelineState == CreateSession) PipelineState = ExistSession;
  const auto pending = std::ranges::find(m_requests, request, &Pending::request);
  if (pending != m_requests.end()) pending->reply = std::move(body);
}

void WireLetHttpClientDisorder::OnFailed(const RequestPtr& request, const SendFailure& failure) {
  const LifeToken life = Life();
  std::erase_if(m_requests, [&](const Pending& pending) { return pending.request == request; });
  OnRequestEnd();
  if (life) ReportFailure(*request, failure);
}

void WireLetHttpClientDisorder::Apply(ByteView body) {
  const std::optional<ReceivedPacket> packet = ReceivedPacket::TryParse(body, ProtoPacketType::RawPacket, kLog.Get());
  if (!packet) return OnRequestEnd();
  const LifeToken life = Life();
  for (const ReceivedPacket::Entry& entry : packet->entries) {
    try {
      if (life) RecvMsg(ReceivedMessage(*packet, entry));
    } catch (const std::exception& error) {
      kLog->ErrorFormat(
          "WireletHttpClient RecvMsg catch exception : {0}, sequenceId={1}, passthrough={2}, uri={3}, stack:",
          error.what(), packet->sequenceId, entry.passthrough, entry.uri);
    }
  }
  if (life) OnRequestEnd();
  if (life) Evt_RecvPackFinish(packet->sequenceId);
}

void WireLetHttpClientDisorder::RecvMsg(const ReceivedMessage& received) {
  const LifeToken life = Life();
  MessageOnDemand message(received, kLog.Get(), LogsTraffic());
  message.Push(m_pushHandlers.Find(received.uri));
  if (life) message.Reply(m_replyHandlers.Take(received.passthrough), "WireletHttpClient ");
  if (const netutils::ErrorResponse* error = life ? message.CommonError() : nullptr) {
    Evt_RecvCommonError(error->code(), error->message());
  }
  if (life && LogsTraffic()) {
    kLog->DebugFormat("[HTTP][Recv] name:{0}{1}, sequenceId:{2}, passthrough:{3}", received.uri, message.BodyLog(),
                      received.sequenceId, received.passthrough);
  }
  if (life) Evt_RecvMsg(received.sequenceId, received.passthrough, received.uri, received.Body());
}

}  // namespace WireletHelper
