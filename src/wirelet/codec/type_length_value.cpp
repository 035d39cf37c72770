#include "wirelet/codec/type_length_value.h"

#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {
namespace {

using Tessaroc::AppendLittleEndian;
using Tessaroc::AsBytes;
using Tessaroc::AsText;

constexpr Tessaroc::LazyLogger<"TypeLengthValuePacket"> kLog;

class Reader {
 public:
  explicit Reader(ByteView data) : m_rest(data) {}

  bool AtEnd() const { return m_rest.empty(); }

  template <class T>
  T Number() {
    return Tessaroc::ReadLittleEndian<T>(Take(sizeof(T)));
  }

  template <class Length>
  ByteView Field() {
    return Take(Number<Length>());
  }

 private:
  ByteView Take(size_t count) {
    if (count > m_rest.size()) throw Tessaroc::FormatError("the packet is shorter than its lengths say");
    return std::exchange(m_rest, m_rest.subspan(count)).first(count);
  }

  ByteView m_rest;
};

template <class Length>
void AppendField(Bytes& stream, ByteView bytes) {
  AppendLittleEndian(stream, static_cast<Length>(bytes.size()));
  Tessaroc::Append(stream, bytes);
}

bool Overflow(std::string_view format, const auto& value) {
  kLog->ErrorFormat(format, value);
  return false;
}

TypeLengthValuePacket MakePacket(uint32_t sequence, TypeLengthValueSerializeType serializeType) {
  const bool json = serializeType == TypeLengthValueSerializeType::Json;
  TypeLengthValuePacket packet{
      .Mask = json ? TypeLengthValueUtils::SERIALIZE_JSON : TypeLengthValueUtils::SERIALIZE_PROTOBUF,
      .Sequence = sequence};
  if (WireletUtil::Instance().HasAesKey()) packet.SetMaskEncrypt();
  if (WireletUtil::Instance().Compress() != CompressType::NoCompress) packet.SetMaskCompress();
  return packet;
}

}  // namespace

size_t TypeLengthValuePacket::EntrySize(const RawProto& proto) {
  return 4 + proto.MsgUri.size() + proto.Passthrough.size() + proto.RawData.size();
}

TypeLengthValuePacket TypeLengthValuePacket::ReadFrom(ByteView data) {
  Reader reader(data);
  TypeLengthValuePacket packet{reader.Number<uint8_t>(), reader.Number<uint8_t>(), reader.Number<uint16_t>(),
                               reader.Number<uint32_t>()};
  for (Reader pairs(reader.Field<uint16_t>()); !pairs.AtEnd();) {
    const std::string_view key = AsText(pairs.Field<uint16_t>());
    if (!packet.Metadatas.TryAdd(key, std::string(AsText(pairs.Field<uint16_t>())))) {
      throw Tessaroc::FormatError("the packet holds a metadata key twice");
    }
  }
  for (Reader messages(reader.Field<uint16_t>()); !messages.AtEnd();) {
    RawProto& proto = packet.MessageList.emplace_back();
    proto.MsgUri = AsText(messages.Field<uint8_t>());
    proto.Passthrough = AsText(messages.Field<uint8_t>());
    proto.RawData = Tessaroc::ToBytes(messages.Field<uint16_t>());
  }
  return packet;
}

bool TypeLengthValuePacket::WriteTo(Bytes& stream) const {
  stream = {Magic, Ver};
  AppendLittleEndian(stream, Mask);
  AppendLittleEndian(stream, Sequence);

  size_t size = 0;
  for (const auto& [key, value] : Metadatas) size += 4 + key.size() + value.size();
  if (size > kLargestBlock) return Overflow("TypeLengthValuePacket write error: metadata overflow, size={0}", size);
  AppendLittleEndian(stream, static_cast<uint16_t>(size));
  for (const auto& [key, value] : Metadatas) {
    AppendField<uint16_t>(stream, AsBytes(key));
    AppendField<uint16_t>(stream, AsBytes(value));
  }

  size = 0;
  for (const RawProto& proto : MessageList) size += EntrySize(proto);
  if (size > kLargestBlock) return Overflow("TypeLengthValuePacket write error: message overflow, size={0}", size);
  AppendLittleEndian(stream, static_cast<uint16_t>(size));
  stream.reserve(stream.size() + size);
  for (const RawProto& proto : MessageList) {
    if (proto.MsgUri.size() > UINT8_MAX) {
      return Overflow("TypeLengthValuePacket write error: proto uri overflow, uri={0}", proto.MsgUri);
    }
    if (proto.Passthrough.size() > UINT8_MAX) {
      return Overflow("TypeLengthValuePacket write error: proto passthrough overflow, passthrough={0}",
                      proto.Passthrough);
    }
    AppendField<uint8_t>(stream, AsBytes(proto.MsgUri));
    AppendField<uint8_t>(stream, AsBytes(proto.Passthrough));
    AppendField<uint16_t>(stream, proto.RawData);
  }
  return true;
}

void TypeLengthValuePacket::SetMaskEncrypt() { Mask |= TypeLengthValueUtils::FLAG_ENCRYPT; }
void TypeLengthValuePacket::SetMaskCompress() { Mask |= TypeLengthValueUtils::FLAG_COMPRESS; }

TypeLengthValuePacket TypeLengthValueUtils::GenTypeLengthValuePacket() {
  return MakePacket(GetSequenceId(), m_serializeType);
}

TypeLengthValuePacket TypeLengthValueUtils::RecoveryTypeLengthValuePacket(const ProtoRequest& protoRequest) {
  TypeLengthValuePacket packet = MakePacket(protoRequest.SequenceID, Instance().m_serializeType);
  for (const RawProto& proto : protoRequest.Protos) {
    packet.AddProto(proto);
    for (const auto& [key, value] : proto.Metadata) packet.SetMetaData(key, value);
  }
  return packet;
}

}  // namespace WireletHelper
