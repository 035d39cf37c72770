#pragma once

#include <optional>

#include "wirelet/codec/protocol_types.h"

// What the body layers are made of. Empty input gives empty output everywhere. Any thread.
namespace WireletHelper {

/// AES-256 in CBC mode, behind a fresh 16-byte vector. A key that is not 32 bytes long throws CryptoError.
struct AesUtil {
  static Bytes Encrypt(ByteView plainText, ByteView secretKey);

  /// Throws CryptoError for what does not decrypt. Input too short for a vector is logged and returned.
  static Bytes Decrypt(ByteView cipherText, ByteView secretKey);
};

/// The most that a body may unpack to: a peer's few bytes must not become all of our memory.
inline constexpr size_t kLargestUnpackedBody = 256 << 20;

struct GZipUtil {
  /// Both give nothing on failure, and Decompress also beyond kLargestUnpackedBody.
  static std::optional<Bytes> Compress(ByteView rawData);
  static std::optional<Bytes> Decompress(ByteView zippedData);
};

/// The raw block format.
struct SnappyUtil {
  static Bytes Compress(ByteView rawData);

  /// Throws FormatError, also beyond kLargestUnpackedBody.
  static Bytes Decompress(ByteView compressedData);
};

}  // namespace WireletHelper
