#include "wirelet/codec/wirelet_util.h"

#include <fmt/format.h>

#include <charconv>

#include "base/utf8.h"
#include "core/messenger/messenger.h"
#include "netutils/common.pb.h"
#include "wirelet/codec/packet_builder.h"

namespace WireletHelper {

using Tessaroc::Core::MessengerSystem::Messenger;

WireletUtil::WireletUtil()
    : m_batchRecords([] { return std::make_shared<RequestBatchRecord>(); }, &RequestBatchRecord::Init),
      m_requests([] { return std::make_shared<ProtoRequest>(); }, {}, &ProtoRequest::Init) {}

void WireletUtil::Init() {
  InitProtoParser();
  InitHttpCommonHeader();
}

void WireletUtil::InitProtoParser() {
  m_parsers.clear();
  for (const MessageParser& parser : MessageSchemas::Parsers(m_skippedModules)) {
    m_parsers.insert_or_assign(parser.FullName(), parser);
  }
}

std::optional<MessageParser> WireletUtil::GetParser(const std::string& uri) const {
  const auto found = m_parsers.find(uri);
  return found == m_parsers.end() ? std::nullopt : std::optional(found->second);
}

std::string WireletUtil::NextPassthrough() {
  using namespace std::chrono;
  const auto now = floor<duration<int64_t, std::ratio<1, 10'000'000>>>(Host::Clock::Utc().time_since_epoch());
  const days day = floor<days>(now);
  const hh_mm_ss time(now - day);

  char text[64];
  char* end = text;
  const auto put = [&](int64_t number, int leastDigits, char after) {
    const fmt::format_int digits(number);
    end = std::fill_n(end, std::max<int>(leastDigits - digits.size(), 0), '0');
    end = std::copy_n(digits.data(), digits.size(), end);
    *end++ = after;
  };
  const int64_t ticks = time.subseconds().count();
  if (day.count() != 0) put(day.count(), 1, '.');
  put(time.hours().count(), 2, ':');
  put(time.minutes().count(), 2, ':');
  put(time.seconds().count(), 2, ticks != 0 ? '.' : '_');
  if (ticks != 0) put(ticks, 7, '_');
  return {text, std::to_chars(end, std::end(text), NextRequestId()).ptr};
}

RawProto WireletUtil::GetRawProto(const Message& msg, TextMap metadata, std::string_view uri) {
  RawProto proto;
  // A message that does not serialise draws no passthrough.
  proto.RawData = Serialize(msg);
  proto.m_type = msg.GetDescriptor();
  proto.m_factory = msg.GetReflection()->GetMessageFactory();
  proto.MsgName = proto.m_type->full_name();
  proto.MsgUri = uri.empty() ? proto.MsgName : uri;
  proto.Passthrough = NextPassthrough();
  proto.Metadata = std::move(metadata);
  proto.CompressType = m_compressFilter(proto.MsgName) ? CompressType::NoCompress : m_compress;
  proto.IsEncrypt = m_aesKey && !m_encryptFilter(proto.MsgName);

  const auto wrap = [&](Bytes layered) {
    if (!proto.m_withoutLayers) proto.m_withoutLayers = std::move(proto.RawData);
    proto.RawData = std::move(layered);
  };
  if (m_compress != CompressType::NoCompress) wrap(GetCompressBytes(proto.RawData, proto.CompressType));
  if (m_aesKey) wrap(GetEncryptBytes(proto.RawData, proto.IsEncrypt));
  return proto;
}

void WireletUtil::SetRawPacketProtoMetadata(netutils::RawPacket& rp) const {
  ForEachLayerMarker([&](std::string_view key, std::string_view value) { AppendMetadata(rp, key, value); });
}

void WireletUtil::SetRawPacketProtoMetadata(RawPacketWriter& packet) const {
  ForEachLayerMarker([&](std::string_view key, std::string_view value) { packet.AddMetadata(key, value); });
}

std::optional<Bytes> WireletUtil::GetSendBytesFromProto(const Message& msg, TextMap metadata,
                                                        ProtoPacketType packetType) {
  const RawProto proto = GetRawProto(msg, std::move(metadata));
  if (!IsKnown(packetType)) return std::nullopt;
  PacketBuilder packet(packetType);
  packet.Add(proto);
  packet.AddLayerMarkers();
  packet.AddMetadata(proto.Metadata);
  return packet.Write();
}

netutils::RawPacket WireletUtil::RecoveryRawPacket(const ProtoRequest& protoRequest) const {
  netutils::RawPacket packet = MakeRawPacket(protoRequest.SequenceID);
  for (const RawProto& proto : protoRequest.Protos) {
    AppendMessage(packet, proto);
    for (const auto& [key, value] : proto.Metadata) AppendMetadata(packet, key, value);
  }
  SetRawPacketProtoMetadata(packet);
  return packet;
}

void WireletUtil::InitHttpCommonHeader() {
  m_httpHeader = {{"Content-Type", "application/x-protobuf"}, {"Connection", "keep-alive"}};
}

void WireletUtil::SetCustomHeaderContent(std::string_view key, std::string value) {
  if (value.empty()) {
    m_httpHeader.Remove(key);
  } else if (!key.empty()) {
    m_httpHeader.Set(key, std::move(value));
  }
}

const TextMap& WireletUtil::GetHttpRequestHeader(const HttpProtoRequest& request, const std::string& httpToken) {
  m_httpHeader.Set(kTokenHeader, httpToken);
  m_httpHeader.Set("x-vuk-request-id", std::to_string(request.SequenceId));
  m_httpHeader.Set("Content-Length", std::to_string(request.SendData.size()));
  return m_httpHeader;
}

void WireletUtil::CheckErrorResponseWendrilId(const netutils::ErrorResponse& msg, Tessaroc::ILogger* logger) const {
  const bool forced = msg.code() == netutils::ForceUpdate;
  if (!forced && msg.code() != netutils::Maintenance) return;
  Tessaroc::ILogger& log = Tessaroc::OrSilent(logger);
  const char* const cause = forced ? "force update" : "maintenance";
  if (!Tessaroc::Utf8::IsValid(msg.data())) return log.ErrorFormat("VMS wendirl {0}. the new id is not UTF-8", cause);
  log.InfoFormat("VMS wendirl {0}. new wendril id={1}", cause, msg.data());
  Messenger::Broadcast<std::string>(
      forced ? ResVersionEventDef::VMSWendrilForceUpdate : ResVersionEventDef::VMSWendrilMaintenance, msg.data());
}

}  // namespace WireletHelper
