#pragma once

#include <boost/describe/enum.hpp>
#include <span>
#include <vector>

#include "core/singletons/toolkit_singleton.h"
#include "wirelet/codec/raw_proto.h"

namespace WireletHelper {

/// Our own binary packet. Numbers are little-endian, and [n] stands for bytes behind a length of n bytes.
///
///   magic:1 version:1 mask:2 sequence:4  [2]( [2]key [2]value ... )  [2]( [1]uri [1]passthrough [2]body ... )
struct TypeLengthValuePacket {
  static constexpr size_t kLargestBlock = UINT16_MAX;

  /// What a message takes of the message block.
  static size_t EntrySize(const RawProto& proto);

  /// Checks neither magic nor version, and ignores bytes after the end. Throws FormatError.
  static TypeLengthValuePacket ReadFrom(ByteView data);

  /// Replaces the content of `stream`. False, after an error line, when something is too long for its length field.
  [[nodiscard]] bool WriteTo(Bytes& stream) const;

  void SetMetaData(std::string_view key, std::string value) { Metadatas.Set(key, std::move(value)); }
  void AddProto(RawProto proto) { MessageList.push_back(std::move(proto)); }
  void SetMaskEncrypt();
  void SetMaskCompress();

  uint8_t Magic = 0xCC;
  uint8_t Ver = 1;
  uint16_t Mask = 0;
  uint32_t Sequence = 0;
  TextMap Metadatas;
  std::vector<RawProto> MessageList;
};

BOOST_DEFINE_ENUM_CLASS(TypeLengthValueSerializeType, Json, Protobuf)

/// Makes packets with the mask of the layers now in force. Main thread only.
class TypeLengthValueUtils : public Tessaroc::Core::Primitives::Singleton<TypeLengthValueUtils> {
 public:
  static constexpr uint16_t FLAG_ENCRYPT = 0x08;
  static constexpr uint16_t FLAG_COMPRESS = 0xC0;
  static constexpr uint16_t SERIALIZE_PROTOBUF = 0x20;
  static constexpr uint16_t SERIALIZE_JSON = 0x10;

  /// This form counts its packets apart from the other.
  uint32_t GetSequenceId() { return NextId(m_sequenceCount); }
  TypeLengthValuePacket GenTypeLengthValuePacket();
  static TypeLengthValuePacket RecoveryTypeLengthValuePacket(const ProtoRequest& protoRequest);

  static bool CheckPacketEncrypt(const TypeLengthValuePacket& packet) { return packet.Mask & FLAG_ENCRYPT; }
  static bool CheckPacketCompress(const TypeLengthValuePacket& packet) { return packet.Mask & FLAG_COMPRESS; }

  // For callers that need big-endian numbers.
  static void ReverseBytes(std::span<uint8_t> bytes) { std::ranges::reverse(bytes); }
  static uint16_t ReverseUshort(uint16_t value) { return __builtin_bswap16(value); }
  static uint32_t ReverseUint(uint32_t value) { return __builtin_bswap32(value); }
  static uint64_t ReverseUlong(uint64_t value) { return __builtin_bswap64(value); }

 private:
  friend Tessaroc::Access;
  TypeLengthValueUtils() = default;

  int32_t m_sequenceCount = 0;
  // The messages are always of Protocol Buffers; the format also allows JSON texts.
  const TypeLengthValueSerializeType m_serializeType = TypeLengthValueSerializeType::Protobuf;
};

}  // namespace WireletHelper
