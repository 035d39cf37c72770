/*
 * Produces the ChaCha20 keystream in blocks of 64 bytes and XORs it into the caller's data in
 * place, so one call serves both directions. Reset lays out the input words, NextBlock turns them
 * into keystream and steps the counter, and EncryptOrDecrypt asks for a block whenever the last is
 * used up.
 */
#include "core/crypto/chacha20.h"

#include <bit>

namespace Tessaroc::Core::Security::Cryptography {
namespace {

constexpr size_t kKeyWord = 4;
constexpr size_t kCounterWord = 12;
constexpr size_t kNonceWord = 13;

void QuarterRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) {
  d = std::rotl(d ^ (a += b), 16);
  b = std::rotl(b ^ (c += d), 12);
  d = std::rotl(d ^ (a += b), 8);
  b = std::rotl(b ^ (c += d), 7);
}

}  // namespace

void ChaCha20::Reset(ByteView key, uint32_t blockCounter, ByteView nonce) {
  if (key.size() != kKeySize) throw ArgumentError("ChaCha20 keys must be 32 bytes (256 bits) long.", "Key");
  if (nonce.size() != kNonceSize) throw ArgumentError("ChaCha20 nonces must be 12 bytes (96 bits) long.", "Nonce");
  m_input = {0x61707865, 0x3320646E, 0x79622D32, 0x6B206574};
  std::memcpy(&m_input[kKeyWord], key.data(), key.size());
  m_input[kCounterWord] = blockCounter;
  std::memcpy(&m_input[kNonceWord], nonce.data(), nonce.size());
  // Marks the block as used up, so the first data byte makes NextBlock run with the starting
  // counter.
  m_position = m_block.size();
}

void ChaCha20::NextBlock() {
  Words x = m_input;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 4; ++i) QuarterRound(x[i], x[4 + i], x[8 + i], x[12 + i]);
    // The diagonals: i = 1 takes words 1, 6, 11 and 12. With the columns above, ten passes make 20
    // rounds.
    for (int i = 0; i < 4; ++i) QuarterRound(x[i], x[4 + (i + 1) % 4], x[8 + (i + 2) % 4], x[12 + (i + 3) % 4]);
  }
  // Without this addition the rounds could be run backwards from the keystream to the key.
  for (size_t i = 0; i < x.size(); ++i) x[i] += m_input[i];
  m_block = std::bit_cast<decltype(m_block)>(x);
  ++m_input[kCounterWord];
  m_position = 0;
}

void ChaCha20::EncryptOrDecrypt(std::span<uint8_t> data) {
  for (uint8_t& byte : data) {
    if (m_position == m_block.size()) NextBlock();
    byte ^= m_block[m_position++];
  }
}

void ChaCha20::EncryptOrDecrypt(std::span<uint8_t> data, int length) {
  if (length > std::ssize(data)) throw ArgumentOutOfRangeError("the length exceeds the data");
  // A negative length counts as zero.
  EncryptOrDecrypt(data.first(std::max(length, 0)));
}

}  // namespace Tessaroc::Core::Security::Cryptography
