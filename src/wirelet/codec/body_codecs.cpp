/*
 * Encrypts and compresses message bodies with AES, gzip and Snappy, each pair of methods undoing
 * the other. The methods share no state, so each call stands alone. They report failure
 * differently: AES and Snappy decoding throw, while gzip returns no value. Both decompressors stop
 * at kLargestUnpackedBody, gzip while it unpacks and Snappy before it allocates.
 */
#include "wirelet/codec/body_codecs.h"

#include <snappy.h>
#define ZLIB_CONST
#include <zlib.h>

#include "base/crypto.h"
#include "base/scope_exit.h"
#include "core/logging/logger.h"

namespace WireletHelper {
namespace {

namespace Crypto = Tessaroc::Crypto;

constexpr Tessaroc::LazyLogger<"AesUtil"> kAesLog;
constexpr int kGzipLevel = 6;
// Adding 16 to the window bits makes zlib write and expect a gzip header and trailer in place of
// its own.
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr int kGzipMemoryLevel = 8;

void CheckKey(ByteView key) {
  if (key.size() != 32) throw Crypto::CryptoError(Tessaroc::Format("the aes key has {0} bytes, not 32", key.size()));
}

// zlib counts input in 32 bits, so both callers refuse sizes above INT32_MAX before they use the
// stream.
z_stream Reading(ByteView input) { return {.next_in = input.data(), .avail_in = static_cast<uInt>(input.size())}; }

}  // namespace

Bytes AesUtil::Encrypt(ByteView plainText, ByteView secretKey) {
  if (plainText.empty()) return {};
  CheckKey(secretKey);
  std::array<uint8_t, Crypto::kAesBlock> vector;
  Crypto::FillRandom(vector);
  Bytes result;
  // With room for the padding, and for the flag that the layer puts in front.
  result.reserve(plainText.size() + 2 * Crypto::kAesBlock + 1);
  // The vector travels unencrypted in front, where Decrypt takes it from the first block. A text
  // of 20 bytes is padded to 32, which makes 48 with the vector; 53 were reserved.
  result.assign(vector.begin(), vector.end());
  Crypto::AesCbcEncrypt(secretKey, vector, plainText, result);
  return result;
}

Bytes AesUtil::Decrypt(ByteView cipherText, ByteView secretKey) {
  if (cipherText.empty()) return {};
  if (cipherText.size() < Crypto::kAesBlock) {
    kAesLog->ErrorFormat("the cipherText's length is {0}, less than 16", cipherText.size());
    return Tessaroc::ToBytes(cipherText);
  }
  CheckKey(secretKey);
  Bytes result;
  Crypto::AesCbcDecrypt(secretKey, cipherText.first(Crypto::kAesBlock), cipherText.subspan(Crypto::kAesBlock), result);
  return result;
}

std::optional<Bytes> GZipUtil::Compress(ByteView rawData) {
  if (rawData.empty()) return Bytes();
  z_stream stream = Reading(rawData);
  // The size is tested first, so a refusal leaves no initialised stream behind that would need
  // releasing.
  if (rawData.size() > INT32_MAX ||
      deflateInit2(&stream, kGzipLevel, Z_DEFLATED, kGzipWindow, kGzipMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  const Tessaroc::ScopeExit release([&] { deflateEnd(&stream); });
  // The bound covers the worst case, so one call with Z_FINISH must reach the end of the stream;
  // any other status is a failure.
  Bytes result(deflateBound(&stream, rawData.size()));
  stream.next_out = result.data();
  stream.avail_out = result.size();
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return std::nullopt;
  result.resize(stream.total_out);
  return result;
}

std::optional<Bytes> GZipUtil::Decompress(ByteView zippedData) {
  if (zippedData.empty()) return Bytes();
  z_stream stream = Reading(zippedData);
  if (zippedData.size() > INT32_MAX || inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;
  const Tessaroc::ScopeExit release([&] { inflateEnd(&stream); });
  Bytes result;
  // The buffer doubles whenever it is full: 100 bytes of input start with 400 of output, then 800,
  // then 1600, up to the limit. Output that fills the limit without finishing leaves the loop and
  // gives nothing.
  for (size_t filled = 0; filled < kLargestUnpackedBody;) {
    if (filled == result.size())
      result.resize(std::min(2 * std::max(filled, 2 * zippedData.size()), kLargestUnpackedBody));
    stream.next_out = &result[filled];
    stream.avail_out = result.size() - filled;
    const int status = inflate(&stream, Z_NO_FLUSH);
    filled = result.size() - stream.avail_out;
    // Done only when the input is used up as well. Truncated input makes inflate report that it
    // can't progress, which breaks the loop.
    if (status == Z_STREAM_END && stream.avail_in == 0) {
      result.resize(filled);
      return result;
    }
    // The format allows several members in a row.
    if ((status == Z_STREAM_END ? inflateReset(&stream) : status) != Z_OK) break;
  }
  return std::nullopt;
}

Bytes SnappyUtil::Compress(ByteView rawData) {
  if (rawData.empty()) return {};
  // Room for the worst case, since RawCompress does not check the size of its output; the surplus
  // is cut off afterwards.
  Bytes result(snappy::MaxCompressedLength(rawData.size()));
  size_t size = 0;
  snappy::RawCompress(Tessaroc::AsText(rawData).data(), rawData.size(), reinterpret_cast<char*>(result.data()), &size);
  result.resize(size);
  return result;
}

Bytes SnappyUtil::Decompress(ByteView compressedData) {
  if (compressedData.empty()) return {};
  const std::string_view input = Tessaroc::AsText(compressedData);
  size_t size = 0;
  // Reads only the length stored at the front, without unpacking anything.
  if (!snappy::GetUncompressedLength(input.data(), input.size(), &size)) {
    throw Tessaroc::FormatError("the data is not in the Snappy format");
  }
  if (size > kLargestUnpackedBody) throw Tessaroc::FormatError("the data would unpack to more than 256 MiB");
  // Checked before anything is allocated, because the length at the front is only the peer's word.
  if (!snappy::IsValidCompressedBuffer(input.data(), input.size())) {
    throw Tessaroc::FormatError("the data is not in the Snappy format");
  }
  Bytes result(size);
  if (size > 0) snappy::RawUncompress(input.data(), input.size(), reinterpret_cast<char*>(result.data()));
  return result;
}

}  // namespace WireletHelper
