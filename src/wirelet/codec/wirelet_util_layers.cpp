#include "wirelet/codec/body_codecs.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {
namespace {

using Tessaroc::ToBytes;

constexpr Tessaroc::LazyLogger<"WireletUtil"> kLog;

Bytes Flagged(auto flag, Bytes data) {
  data.insert(data.begin(), static_cast<uint8_t>(flag));
  return data;
}

}  // namespace

void WireletUtil::TurnOnAes(std::optional<Bytes> key, MessageUriFilter encryptFilter) {
  m_encryptFilter = std::move(encryptFilter);
  if (!key) return kLog->Error("the aes key can't be null.");
  m_aesKey = std::move(key);
}

void WireletUtil::TurnOffAes() {
  m_aesKey.reset();
  m_encryptFilter = nullptr;
}

void WireletUtil::TurnOnCompress(CompressType compressType, MessageUriFilter compressFilter) {
  m_compress = compressType;
  m_compressFilter = std::move(compressFilter);
}

Bytes WireletUtil::GetCompressBytes(ByteView rawData, CompressType compressType) const {
  if (rawData.empty() || m_compress == CompressType::NoCompress) return ToBytes(rawData);
  if (compressType == CompressType::Snappy) return Flagged(compressType, SnappyUtil::Compress(rawData));
  if (compressType != CompressType::Gzip) return Flagged(CompressType::NoCompress, ToBytes(rawData));
  std::optional<Bytes> zipped = GZipUtil::Compress(rawData);
  if (!zipped) throw Tessaroc::InvalidOperationError("the message cannot be compressed");
  return Flagged(compressType, std::move(*zipped));
}

Bytes WireletUtil::GetEncryptBytes(ByteView planText, bool isEncrypt) const {
  if (planText.empty() || !m_aesKey) return ToBytes(planText);
  return Flagged(isEncrypt, isEncrypt ? AesUtil::Encrypt(planText, *m_aesKey) : ToBytes(planText));
}

bool WireletUtil::CheckMetadataEncrypt(const TextMap& metadata) {
  return !ValueOrEmpty(metadata, MetadataKey_Encrypt).empty();
}

bool WireletUtil::CheckMetadataCompress(const TextMap& metadata) {
  return !ValueOrEmpty(metadata, MetadataKey_Compress).empty();
}

Bytes WireletUtil::GetDecryptBytes(ByteView rawData) const {
  if (rawData.empty()) return {};
  if (rawData[0] == 0) return ToBytes(rawData.subspan(1));
  if (rawData[0] == 1) return AesUtil::Decrypt(rawData.subspan(1), m_aesKey ? ByteView(*m_aesKey) : ByteView());
  kLog->ErrorFormat("加密标志位的值为未定义值:{0}", rawData[0]);
  return ToBytes(rawData);
}

std::optional<Bytes> WireletUtil::GetDecompressBytes(ByteView rawData) {
  if (rawData.empty()) return Bytes();
  switch (CompressType{rawData[0]}) {
    case CompressType::NoCompress:
      return ToBytes(rawData.subspan(1));
    case CompressType::Gzip:
      return GZipUtil::Decompress(rawData.subspan(1));
    case CompressType::Snappy:
      return SnappyUtil::Decompress(rawData.subspan(1));
  }
  kLog->ErrorFormat("压缩标志位的值为未定义值:{0}", rawData[0]);
  return ToBytes(rawData);
}

std::optional<Bytes> WireletUtil::GetProtoData(ByteView rawData, bool isEncrypt, bool isCompress) const {
  if (!isEncrypt) return isCompress ? GetDecompressBytes(rawData) : ToBytes(rawData);
  return isCompress ? GetDecompressBytes(GetDecryptBytes(rawData)) : GetDecryptBytes(rawData);
}

}  // namespace WireletHelper
