#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace Tessaroc::Core::Security::Cryptography {

/// The stream cipher of RFC 7539. It keeps its place in the keystream, so data may come in pieces of any size. The
/// block counter wraps.
class ChaCha20 {
 public:
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kNonceSize = 12;

  ChaCha20(ByteView key, uint32_t blockCounter, ByteView nonce) { Reset(key, blockCounter, nonce); }

  /// A wrong key or nonce length throws ArgumentError, whose ParamName is "Key" or "Nonce", and changes nothing.
  void Reset(ByteView key, uint32_t blockCounter, ByteView nonce);

  /// Goes on at the start of the next block.
  void NextBlock();

  void EncryptOrDecrypt(std::span<uint8_t> data);
  /// Only the first `length` bytes.
  void EncryptOrDecrypt(std::span<uint8_t> data, int length);

 private:
  using Words = std::array<uint32_t, 16>;

  Words m_input{};
  std::array<uint8_t, sizeof(Words)> m_block{};
  size_t m_position = 0;
};

}  // namespace Tessaroc::Core::Security::Cryptography
