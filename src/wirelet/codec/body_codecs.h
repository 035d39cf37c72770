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

struct GZipUtil {
  /// A peer's few bytes must not become all of our memory.
  static constexpr size_t kLargestOutput = 256 << 20;

  /// Both give nothing on failure.
  static std::optional<Bytes> Compress(ByteView rawData);
  static std::optional<Bytes> Decompress(ByteView zippedData);
};

/// The raw block format.
struct SnappyUtil {
  static Bytes Compress(ByteView rawData);

  /// Throws FormatError.
  static Bytes Decompress(ByteView compressedData);
};

}  // namespace WireletHelper
