#include "wirelet/codec/packet_builder.h"

#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {

using netutils::RawPacket;

RawPacket MakeRawPacket(int32_t sequenceId) {
  RawPacket packet;
  packet.set_version(1);
  packet.set_sequenceid(sequenceId);
  return packet;
}

void AppendMessage(RawPacket& packet, const RawProto& proto) {
  netutils::RawAny& entry = *packet.add_rawany();
  entry.set_uri(proto.MsgUri);
  entry.mutable_raw()->assign(Tessaroc::AsText(proto.RawData));
  entry.set_passthrough(proto.Passthrough);
}

void AppendMetadata(RawPacket& packet, std::string_view key, std::string_view value) {
  packet.add_metadata()->assign(key);
  packet.add_metadata()->assign(value);
}

PacketBuilder::PacketBuilder(ProtoPacketType form)
    : m_packet(form == ProtoPacketType::TypeLengthValue
                   ? decltype(m_packet)(TypeLengthValueUtils::Instance().GenTypeLengthValuePacket())
                   : RawPacketWriter(WireletUtil::Instance().GetSequenceId())) {}

PacketBuilder::PacketBuilder(ProtoPacketType form, const ProtoRequest& kept)
    : m_packet(RawPacketWriter(kept.SequenceID)) {
  if (form == ProtoPacketType::TypeLengthValue) {
    m_packet = TypeLengthValueUtils::RecoveryTypeLengthValuePacket(kept);
    return;
  }
  // The metadata in the order of RecoveryRawPacket, and a lone message as it was first sent.
  for (const RawProto& proto : kept.Protos) {
    AddMetadata(proto.Metadata);
    Add(proto);
  }
  AddLayerMarkers();
}

int32_t PacketBuilder::SequenceId() const {
  const auto* raw = std::get_if<RawPacketWriter>(&m_packet);
  return raw ? raw->SequenceId() : static_cast<int32_t>(std::get<TypeLengthValuePacket>(m_packet).Sequence);
}

bool PacketBuilder::HasRoomFor(const RawProto& proto, int maxBatchCount) const {
  return m_count < maxBatchCount &&
         (std::holds_alternative<RawPacketWriter>(m_packet) ||
          m_blockSize + TypeLengthValuePacket::EntrySize(proto) <= TypeLengthValuePacket::kLargestBlock);
}

void PacketBuilder::Add(const RawProto& proto) {
  ++m_count;
  m_blockSize += TypeLengthValuePacket::EntrySize(proto);
  if (auto* raw = std::get_if<RawPacketWriter>(&m_packet)) return raw->Add(proto);
  std::get<TypeLengthValuePacket>(m_packet).AddProto(proto);
}

void PacketBuilder::AddMetadata(const TextMap& pairs) {
  auto* raw = std::get_if<RawPacketWriter>(&m_packet);
  for (const auto& [key, value] : pairs) {
    raw ? raw->AddMetadata(key, value) : std::get<TypeLengthValuePacket>(m_packet).SetMetaData(key, value);
  }
}

void PacketBuilder::AddLayerMarkers() {
  if (auto* raw = std::get_if<RawPacketWriter>(&m_packet)) WireletUtil::Instance().SetRawPacketProtoMetadata(*raw);
}

std::optional<Bytes> PacketBuilder::Write() {
  if (auto* raw = std::get_if<RawPacketWriter>(&m_packet)) return raw->Take();
  Bytes stream;
  if (!std::get<TypeLengthValuePacket>(m_packet).WriteTo(stream)) return std::nullopt;
  return stream;
}

}  // namespace WireletHelper
