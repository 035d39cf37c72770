#pragma once

#include <optional>
#include <variant>

#include "netutils/packet.pb.h"
#include "wirelet/codec/raw_packet_writer.h"
#include "wirelet/codec/type_length_value.h"

namespace WireletHelper {

inline bool IsKnown(ProtoPacketType form) {
  return form == ProtoPacketType::RawPacket || form == ProtoPacketType::TypeLengthValue;
}

netutils::RawPacket MakeRawPacket(int32_t sequenceId);
void AppendMessage(netutils::RawPacket& packet, const RawProto& proto);
void AppendMetadata(netutils::RawPacket& packet, std::string_view key, std::string_view value);

/// An outgoing packet of either form. Metadata goes out in the order in which it is added.
class PacketBuilder {
 public:
  /// An empty packet with the form's next sequence id.
  explicit PacketBuilder(ProtoPacketType form);
  /// A kept packet again, with its messages, their metadata and the layer markers.
  PacketBuilder(ProtoPacketType form, const ProtoRequest& kept);

  int32_t SequenceId() const;

  /// Whether one more message may join a batch that has its first.
  bool HasRoomFor(const RawProto& proto, int maxBatchCount) const;

  /// Without the message's own metadata.
  void Add(const RawProto& proto);
  void AddMetadata(const TextMap& pairs);
  /// A type-length-value packet has them in its mask already.
  void AddLayerMarkers();

  /// Nothing, after an error line, when the form cannot hold the content. Ends the builder.
  std::optional<Bytes> Write();

 private:
  std::variant<RawPacketWriter, TypeLengthValuePacket> m_packet;
  int m_count = 0;
  size_t m_blockSize = 0;
};

}  // namespace WireletHelper
