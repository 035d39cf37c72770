#include "wirelet/codec/received_packet.h"

#include "netutils/common.pb.h"
#include "netutils/packet.pb.h"
#include "wirelet/codec/type_length_value.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {
namespace {

using Tessaroc::FormatError;
using Tessaroc::ILogger;
using Tessaroc::OrSilent;

ReceivedPacket FromRawPacket(ByteView data) {
  netutils::RawPacket raw;
  ParseInto(raw, data);
  ReceivedPacket packet{.sequenceId = raw.sequenceid()};
  if (raw.metadata_size() % 2 != 0) {
    packet.unpairedCount = raw.metadata_size();
  } else if (raw.metadata_size() > 0) {
    TextMap& pairs = packet.metadata.emplace();
    for (int i = 0; i < raw.metadata_size(); i += 2) pairs.Set(raw.metadata(i), raw.metadata(i + 1));
    packet.encrypted = WireletUtil::CheckMetadataEncrypt(pairs);
    packet.compressed = WireletUtil::CheckMetadataCompress(pairs);
  }
  for (netutils::RawAny& entry : *raw.mutable_rawany()) {
    packet.entries.push_back(
        {std::move(*entry.mutable_uri()), std::move(*entry.mutable_passthrough()), std::move(*entry.mutable_raw())});
  }
  return packet;
}

ReceivedPacket FromTypeLengthValue(ByteView data) {
  TypeLengthValuePacket read = TypeLengthValuePacket::ReadFrom(data);
  ReceivedPacket packet{.sequenceId = static_cast<int32_t>(read.Sequence),
                        .metadata = std::move(read.Metadatas),
                        .encrypted = TypeLengthValueUtils::CheckPacketEncrypt(read),
                        .compressed = TypeLengthValueUtils::CheckPacketCompress(read)};
  for (RawProto& proto : read.MessageList) {
    packet.entries.push_back(
        {std::move(proto.MsgUri), std::move(proto.Passthrough), std::string(Tessaroc::AsText(proto.RawData))});
  }
  return packet;
}

}  // namespace

ReceivedPacket ReceivedPacket::Parse(ByteView data, ProtoPacketType form) {
  return form == ProtoPacketType::TypeLengthValue ? FromTypeLengthValue(data) : FromRawPacket(data);
}

std::optional<ReceivedPacket> ReceivedPacket::TryParse(ByteView data, ProtoPacketType form, ILogger* logger) {
  try {
    ReceivedPacket packet = Parse(data, form);
    if (packet.unpairedCount > 0) OrSilent(logger).Warn("metadata key-value is not in pair.");
    return packet;
  } catch (const FormatError& error) {
    OrSilent(logger).ErrorFormat("Exception throw :{0} on parsing data, stack:", error.what());
    return std::nullopt;
  }
}

ReceivedMessage::ReceivedMessage(const ReceivedPacket& packet, const ReceivedPacket::Entry& entry)
    : sequenceId(packet.sequenceId),
      passthrough(entry.passthrough),
      uri(entry.uri),
      m_received(Tessaroc::AsBytes(entry.body)) {
  if (!packet.encrypted && !packet.compressed) return;
  try {
    m_stripped = WireletUtil::Instance().GetProtoData(m_received, packet.encrypted, packet.compressed);
    if (!m_stripped) m_layerError = "the data is not in the gzip format";
  } catch (const Tessaroc::Error& error) {
    m_layerError = error.what();
  }
}

ByteView ReceivedMessage::CheckedBody() const {
  if (m_layerError) throw FormatError(*m_layerError);
  return Body();
}

void ReceivedMessage::ParseInto(Message& message) const { WireletHelper::ParseInto(message, CheckedBody()); }

std::unique_ptr<Message> ReceivedMessage::Parse(const MessageParser& parser) const {
  return parser.ParseFrom(CheckedBody());
}

std::unique_ptr<Message> ReceivedMessage::TryParse(const MessageParser& parser, ILogger* logger) const {
  try {
    return Parse(parser);
  } catch (const FormatError& error) {
    OrSilent(logger).ErrorFormat(
        "parse message catch exception : {0}, sequenceId={1}, passthrough={2}, uri={3}, stack:", error.what(),
        sequenceId, passthrough, uri);
    return nullptr;
  }
}

std::optional<MessageParser> ReceivedMessage::FindParser(ILogger* logger) const {
  const std::optional<MessageParser> parser = WireletUtil::Instance().GetParser(uri);
  if (!parser) OrSilent(logger).WarnFormat("can't find message parser, uri={0}", uri);
  return parser;
}

const netutils::ErrorResponse* AsCommonError(const Message* message) {
  if (!message || typeid(*message) != typeid(netutils::ErrorResponse)) return nullptr;
  const auto* error = static_cast<const netutils::ErrorResponse*>(message);
  return error->logicexception() ? nullptr : error;
}

}  // namespace WireletHelper
