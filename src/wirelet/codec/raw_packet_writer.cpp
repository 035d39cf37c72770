#include "wirelet/codec/raw_packet_writer.h"

#include "netutils/packet.pb.h"

namespace WireletHelper {
namespace {

using netutils::RawAny;
using netutils::RawPacket;

enum WireType : uint8_t { kVarint = 0, kLengthDelimited = 2 };

size_t VarintSize(uint64_t value) {
  size_t size = 1;
  for (; value >= 0x80; value >>= 7) ++size;
  return size;
}

void AppendVarint(Bytes& to, uint64_t value) {
  uint8_t bytes[10];
  uint8_t* end = bytes;
  for (; value >= 0x80; value >>= 7) *end++ = static_cast<uint8_t>(value | 0x80);
  *end++ = static_cast<uint8_t>(value);
  to.insert(to.end(), bytes, end);
}

// The format widens a negative int32 to 64 bits.
uint64_t Widened(int32_t value) { return static_cast<uint64_t>(static_cast<int64_t>(value)); }

void AppendTag(Bytes& to, int field, WireType type) { AppendVarint(to, static_cast<uint32_t>(field) << 3 | type); }

size_t FieldSize(int field, size_t length) { return VarintSize(field << 3) + VarintSize(length) + length; }

void AppendField(Bytes& to, int field, ByteView bytes) {
  AppendTag(to, field, kLengthDelimited);
  AppendVarint(to, bytes.size());
  Tessaroc::Append(to, bytes);
}

/// Leaves out an empty one, as the format does for a field that holds its default.
void AppendOptionalField(Bytes& to, int field, ByteView bytes) {
  if (!bytes.empty()) AppendField(to, field, bytes);
}

size_t OptionalFieldSize(int field, size_t length) { return length == 0 ? 0 : FieldSize(field, length); }

}  // namespace

RawPacketWriter::RawPacketWriter(int32_t sequenceId) : m_sequenceId(sequenceId) {}

void RawPacketWriter::Add(const RawProto& proto) {
  const size_t size = OptionalFieldSize(RawAny::kUriFieldNumber, proto.MsgUri.size()) +
                      OptionalFieldSize(RawAny::kRawFieldNumber, proto.RawData.size()) +
                      OptionalFieldSize(RawAny::kPassThroughFieldNumber, proto.Passthrough.size());
  MakeRoom(FieldSize(RawPacket::kRawAnyFieldNumber, size));
  AppendTag(m_bytes, RawPacket::kRawAnyFieldNumber, kLengthDelimited);
  AppendVarint(m_bytes, size);
  AppendOptionalField(m_bytes, RawAny::kUriFieldNumber, Tessaroc::AsBytes(proto.MsgUri));
  AppendOptionalField(m_bytes, RawAny::kRawFieldNumber, proto.RawData);
  AppendOptionalField(m_bytes, RawAny::kPassThroughFieldNumber, Tessaroc::AsBytes(proto.Passthrough));
}

void RawPacketWriter::AddMetadata(std::string_view key, std::string_view value) {
  AppendField(m_metadata, RawPacket::kMetadataFieldNumber, Tessaroc::AsBytes(key));
  AppendField(m_metadata, RawPacket::kMetadataFieldNumber, Tessaroc::AsBytes(value));
}

Bytes RawPacketWriter::Take() {
  MakeRoom(m_metadata.size());
  // Within the room already taken, so the messages move once and are not copied elsewhere.
  m_bytes.insert(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_headSize), m_metadata.begin(), m_metadata.end());
  return std::move(m_bytes);
}

void RawPacketWriter::MakeRoom(size_t more) {
  // Room for the layer markers and some metadata, which usually come last.
  constexpr size_t kSlack = 64;
  constexpr size_t kLargestHead = 14;
  if (m_bytes.empty()) {
    m_bytes.reserve(kLargestHead + more + kSlack);
    AppendTag(m_bytes, RawPacket::kVersionFieldNumber, kVarint);
    AppendVarint(m_bytes, 1);
    if (m_sequenceId != 0) {
      AppendTag(m_bytes, RawPacket::kSequenceIDFieldNumber, kVarint);
      AppendVarint(m_bytes, Widened(m_sequenceId));
    }
    m_headSize = m_bytes.size();
  } else if (const size_t needed = m_bytes.size() + more; needed > m_bytes.capacity()) {
    m_bytes.reserve(std::max(needed + kSlack, 2 * m_bytes.capacity()));
  }
}

}  // namespace WireletHelper
