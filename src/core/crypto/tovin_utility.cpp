/*
 * Encrypts and decrypts byte strings with XXTEA on 32-bit words. Encrypt packs the data into
 * words, appends the byte count as the last word and mixes them all. Decrypt runs the rounds
 * backwards and accepts the result only if that count fits the number of words. The Base64 and
 * string calls wrap these two.
 */
#include "core/crypto/tovin_utility.h"

#include <array>

#include "base/crypto.h"
#include "base/utf8.h"

namespace Tessaroc::Core::Utilities {
namespace {

using Words = std::vector<uint32_t>;
using Key = std::array<uint32_t, 4>;

constexpr uint32_t kDelta = 0x9E3779B9;

Key FitKey(ByteView bytes) {
  Key key{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof key), reinterpret_cast<uint8_t*>(key.data()));
  return key;
}

Words ToWords(ByteView bytes) {
  // Rounds up to whole words and leaves the spare bytes zero: 5 bytes give 2 words.
  Words words((bytes.size() + 3) / 4);
  std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(words.data()));
  return words;
}

Bytes FirstBytes(const Words& words, size_t count) {
  return ToBytes(ByteView(reinterpret_cast<const uint8_t*>(words.data()), count));
}

// Short data gets more rounds: 2 words get 32, 16 words get 9, and more than 52 get 6. A single
// word has no neighbour to mix with and gets none.
uint32_t Rounds(const Words& words) { return words.size() < 2 ? 0 : 6 + 52 / words.size(); }

uint32_t Mix(const Words& words, size_t p, uint32_t sum, const Key& key) {
  // The words form a ring, so the last one's right neighbour is the first.
  const uint32_t y = p + 1 < words.size() ? words[p + 1] : words.front();
  const uint32_t z = p > 0 ? words[p - 1] : words.back();
  return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p ^ sum >> 2) & 3] ^ z));
}

}  // namespace

Bytes TovinUtility::Encrypt(Input data, Input key) {
  if (data.bytes.empty()) return {};
  const Key fitted = FitKey(key.bytes);
  Words words = ToWords(data.bytes);
  words.push_back(static_cast<uint32_t>(data.bytes.size()));
  // With the count appended there are at least two words, so even one byte of data is mixed.
  for (uint32_t round = 1; round <= Rounds(words); ++round) {
    for (size_t p = 0; p < words.size(); ++p) words[p] += Mix(words, p, round * kDelta, fitted);
  }
  return FirstBytes(words, words.size() * 4);
}

std::optional<Bytes> TovinUtility::Decrypt(ByteView data, Input key) {
  if (data.empty()) return Bytes();
  const Key fitted = FitKey(key.bytes);
  Words words = ToWords(data);
  for (uint32_t round = Rounds(words); round > 0; --round) {
    // Going from the last word down, Mix sees the same neighbours as in encryption and yields the
    // number that was added.
    for (size_t p = words.size(); p-- > 0;) words[p] -= Mix(words, p, round * kDelta, fitted);
  }
  const int64_t length = words.back();
  const int64_t room = 4 * (std::ssize(words) - 1);
  // Padding is at most 3 bytes, so 3 words have room for 8 and the count must be 5 to 8.
  if (length < room - 3 || length > room) return std::nullopt;
  return FirstBytes(words, length);
}

std::string TovinUtility::EncryptToBase64String(Input data, Input key) { return Crypto::ToBase64(Encrypt(data, key)); }

std::optional<Bytes> TovinUtility::DecryptBase64String(std::string_view data, Input key) {
  return Decrypt(Crypto::FromBase64(data), key);
}

std::string TovinUtility::DecryptToString(ByteView data, Input key) {
  const std::optional<Bytes> plain = Decrypt(data, key);
  if (!plain) throw ArgumentNullError("bytes");
  return Utf8::Repair(AsText(*plain));
}

std::string TovinUtility::DecryptBase64StringToString(std::string_view data, Input key) {
  return DecryptToString(Crypto::FromBase64(data), key);
}

}  // namespace Tessaroc::Core::Utilities
