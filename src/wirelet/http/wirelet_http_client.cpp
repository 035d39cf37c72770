#include "wirelet/http/wirelet_http_client.h"

#include "netutils/common.pb.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/packet_builder.h"

namespace WireletHelper {
namespace {

using Tessaroc::LifeToken;

constexpr Tessaroc::LazyLogger<"WireletHttpClient"> kLog;

bool TravelsAlone(const HttpRawProto& message) { return message.Header || !message.RawProto.Metadata.empty(); }

}  // namespace

Tessaroc::ILogger* WireletHttpClient::Logger() const { return kLog.Get(); }

void WireletHttpClient::Init(bool queueMode, bool autoRetry, int batchLimit) {
  EnableBatchRequest = queueMode;
  EnableAutoRetry = autoRetry;
  MaxBatchCount = batchLimit;
  SetSending(true);
  // One that is replaced would cancel the request in flight.
  if (!HttpAgent) HttpAgent = std::make_shared<HttpChannel>();
}

void WireletHttpClient::SetVmsMetadata(const std::string& version, const std::string& channel,
                                       const std::string& language, const std::string& clientId) {
  m_vmsMeta = MakeVmsMetadata(version, channel, language, clientId);
}

void WireletHttpClient::PostRequestMsg(std::string url, const Message& msg, HttpMessageHandler callback,
                                       DelegateHttpRequestError errCallback, TextMap metadata,
                                       std::optional<TextMap> header, std::string_view uri) {
  RawProto proto = WireletUtil::Instance().GetRawProto(msg, std::move(metadata), uri);
  m_replyHandlers.Add(Queue({std::move(url), std::move(proto), std::move(header)}, errCallback), std::move(callback));
}

void WireletHttpClient::PostRequestHandleResponse(std::string url, const Message& msg, DelegateResponseHandler callback,
                                                  DelegateHttpRequestError errCallback, TextMap metadata,
                                                  std::optional<TextMap> header, std::string_view uri) {
  RawProto proto = WireletUtil::Instance().GetRawProto(msg, std::move(metadata), uri);
  m_responseHandlers.Add(Queue({std::move(url), std::move(proto), std::move(header)}, errCallback),
                         std::move(callback));
}

/// Returns the message's passthrough.
const std::string& WireletHttpClient::Queue(HttpRawProto message, DelegateHttpRequestError errCallback) {
  m_errorHandlers.Add(message.RawProto.Passthrough, std::move(errCallback));
  return m_messages.emplace_back(std::move(message)).RawProto.Passthrough;
}

void WireletHttpClient::FillQueue() {
  if (m_messages.empty() || !IsKnown(PacketType)) return;
  if (EnableBatchRequest) return PackNext(MaxBatchCount);
  for (const LifeToken life = Life(); life && !m_messages.empty();) PackNext(1);
}

void WireletHttpClient::PackNext(int maxCount) {
  PacketBuilder packet(PacketType);
  const HttpRawProto& first = m_messages.front();
  HttpProtoRequest request{
      .Url = first.Url, .SequenceId = packet.SequenceId(), .Header = first.Header.value_or(TextMap())};
  RequestBatchRecord& record = m_sentPackets.Add(request.SequenceId);
  AddMetadata(packet, first.RawProto.Metadata);

  const bool alone = TravelsAlone(first);
  const auto joins = [&](const HttpRawProto& next) {
    return !alone && !TravelsAlone(next) && next.Url == request.Url && packet.HasRoomFor(next.RawProto, maxCount);
  };
  do {
    const RawProto proto = std::move(m_messages.front().RawProto);
    m_messages.pop_front();
    packet.Add(proto);
    const bool byUri = PacketType == ProtoPacketType::RawPacket && request.PassthroughList.empty();
    record.Requests.Set(proto.Passthrough, byUri ? proto.MsgUri : proto.MsgName);
    request.PassthroughList.push_back(proto.Passthrough);
    if (LogsTraffic(proto.MsgName)) {
      record.SendLog.push_back(
          Tessaroc::Format("[HTTP][Send sequenceId={0}] {1}", request.SequenceId, proto.ProtoLog()));
    }
  } while (!m_messages.empty() && joins(m_messages.front()));

  if (std::optional<Bytes> body = packet.Write()) {
    request.SendData = std::move(*body);
    return Enqueue(std::move(request));
  }
  m_sentPackets.Finish(request.SequenceId, m_replyHandlers, m_responseHandlers);
  CallErrorHandlers(request);
}

// Where a key repeats, the later pair wins; so in batch mode the version pairs win, and otherwise the message's own.
void WireletHttpClient::AddMetadata(PacketBuilder& packet, const TextMap& own) const {
  if (EnableBatchRequest) packet.AddMetadata(own);
  packet.AddLayerMarkers();
  packet.AddMetadata(m_vmsMeta);
  if (!EnableBatchRequest) packet.AddMetadata(own);
}

bool WireletHttpClient::LogsTraffic(const std::string& name) const {
  return EnableProtoLog && kLog->IsEnabled(Tessaroc::LoggerModule::Runtime::Level::Debug) && !m_protoLogFilter(name);
}

TextMap WireletHttpClient::PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) {
  // The warnings of refused headers come before the send lines.
  TextMap headers = StandardHeaders(request, scheme);
  RequestBatchRecord* record = m_sentPackets.Find(request.SequenceId);
  if (record && EnableProtoLog) record->TraceLog(kLog.Get());
  return headers;
}

void WireletHttpClient::OnGiveUp(const HttpProtoRequest& request) {
  const LifeToken life = Life();
  SetSending(false);
  CallErrorHandlers(request);
  if (life) Evt_ReqFailed();
}

void WireletHttpClient::CallErrorHandlers(const HttpProtoRequest& request) {
  const LifeToken life = Life();
  const int code = request.ResultCode;  // A handler that calls Retry resets the request's.
  for (const std::string& passthrough : request.PassthroughList) {
    if (life) Contain([&] { m_errorHandlers.Take(passthrough)(code); });
  }
}

void WireletHttpClient::OnStop() {
  m_messages.clear();
  m_replyHandlers.Clear();
  m_responseHandlers.Clear();
  m_errorHandlers.Clear();
  m_sentPackets.Clear();
}

void WireletHttpClient::OnReply(const HttpProtoRequest& request, const TextMap& headers, ByteView body) {
  const LifeToken life = Life();
  const auto packet = DisableParsePacket ? ReceivedPacket() : ReceivedPacket::TryParse(body, PacketType, kLog.Get());
  if (packet) {
    for (const std::string& passthrough : request.PassthroughList) m_errorHandlers.Take(passthrough);
    Dispatch(*packet, packet->sequenceId == request.SequenceId ? headers : TextMap());
  } else {
    CallErrorHandlers(request);
  }
  if (!life) return;
  m_sentPackets.Finish(request.SequenceId, m_replyHandlers, m_responseHandlers);
  Evt_RecvPackFinish(request.SequenceId);
}

void WireletHttpClient::Dispatch(const ReceivedPacket& packet, const TextMap& headers) {
  const LifeToken life = Life();
  if (packet.metadata && EnableCheckMetadataVersion) {
    Contain([&] { WireletUtil::Instance().CheckMetadataVersion(*packet.metadata, kLog.Get()); });
  }
  if (life && packet.metadata && EnableGateSticknessCookie) CheckGateSticknessCookie(headers);
  const TextMap none;
  for (const ReceivedPacket::Entry& entry : packet.entries) {
    if (life)
      Contain([&] { RecvMsg(ReceivedMessage(packet, entry), {headers, packet.metadata ? *packet.metadata : none}); });
  }
}

void WireletHttpClient::CheckGateSticknessCookie(const TextMap& header) const {
  for (const std::string_view name : {GateKey::kStickinessCookie, std::string_view("X-Gate-Stickiness-Cookie")}) {
    const std::string cookie = ValueOrEmpty(header, name);
    if (!cookie.empty()) WireletUtil::Instance().SetCustomHeaderContent(GateKey::kStickinessCookie, cookie);
  }
}

void WireletHttpClient::RecvMsg(const ReceivedMessage& received, const Reply& reply) {
  const LifeToken life = Life();
  if (const std::optional<MessageParser> parser = received.FindParser(kLog.Get())) {
    const std::unique_ptr<Message> message = received.TryParse(*parser, kLog.Get());
    if (LogsTraffic(received.uri)) {
      kLog->DebugFormat("[HTTP][Recv sequenceId={0}] name:{1}, body:{2}", received.sequenceId, received.uri,
                        message ? MessageText(*message) : "");
    }
    CallHandlers(received, message.get(), reply);
  }
  if (life) Evt_RecvMsg(received.sequenceId, received.passthrough, received.uri, received.Body());
}

void WireletHttpClient::CallHandlers(const ReceivedMessage& received, const Message* message, const Reply& reply) {
  const LifeToken life = Life();
  m_pushHandlers.Find(received.uri)(message);
  if (life) m_replyHandlers.Take(received.passthrough)(message);
  if (life) m_responseHandlers.Take(received.passthrough)(message, reply.headers, reply.metadata);

  const netutils::ErrorResponse* error = AsCommonError(message);
  if (!error || !life) return;
  m_sentPackets.LogCommonError(received, *error, kLog.Get());
  if (EnableCheckWendrilIdInErrorResponse) WireletUtil::Instance().CheckErrorResponseWendrilId(*error, kLog.Get());
  if (life) Evt_RecvCommonError(error->code(), error->message());
}

}  // namespace WireletHelper
