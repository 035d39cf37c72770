/*
 * Writes and reads files whose body is encrypted under a key drawn anew for each write and kept in
 * the file's own header. Writing builds header, length and body in one buffer, encrypts the body
 * alone and replaces the file in one call. Reading checks the header and the stored length before
 * it decrypts. The text calls only put an Encoding around the byte calls.
 */
#include "core/crypto/protected_file.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/utf8.h"
#include "core/crypto/chacha20.h"

namespace Tessaroc::Core::IO {
namespace {

using Security::Cryptography::ChaCha20;

constexpr size_t kCounterOffset = ChaCha20::kKeySize;
constexpr size_t kNonceOffset = kCounterOffset + sizeof(uint32_t);
constexpr size_t kLengthOffset = kNonceOffset + ChaCha20::kNonceSize;
// The key fills bytes 0 to 31, the counter 32 to 35, the nonce 36 to 47 and the length 48 to 55,
// so the body starts at 56. Existing files depend on this layout.
constexpr size_t kBodyOffset = kLengthOffset + sizeof(int64_t);

std::string_view Validated(std::string_view text) {
  if (!Utf8::IsValid(text)) throw FormatError("the text is not valid UTF-8");
  return text;
}

/// The clear part of a protected file, before the length.
struct FileHeader {
  Bytes key;
  uint32_t blockCounter = 0;
  Bytes nonce;

  static FileHeader Make() {
    // The remainder keeps the counter below INT32_MAX, so it is not negative when read as a signed
    // number.
    const uint32_t counter = ReadLittleEndian<uint32_t>(Crypto::RandomBytes(sizeof(uint32_t))) % INT32_MAX;
    return {Crypto::RandomBytes(ChaCha20::kKeySize), counter, Crypto::RandomBytes(ChaCha20::kNonceSize)};
  }

  /// A file that ends before the nonce throws EndOfStreamError. One that ends inside it gives a short nonce, which the
  /// cipher refuses.
  static FileHeader Read(ByteView file, const std::string& path) {
    if (file.size() < kNonceOffset) throw EndOfStreamError(path + " ends early");
    const ByteView nonce = file.subspan(kNonceOffset, std::min(ChaCha20::kNonceSize, file.size() - kNonceOffset));
    return {ToBytes(file.first(ChaCha20::kKeySize)), ReadLittleEndian<uint32_t>(file, kCounterOffset), ToBytes(nonce)};
  }

  // The order of the fields must match the offsets by which Read finds them.
  void Write(Bytes& file) const {
    Append(file, key);
    AppendLittleEndian<uint32_t>(file, blockCounter);
    Append(file, nonce);
  }

  ChaCha20 Cipher() const { return {key, blockCounter, nonce}; }
};

}  // namespace

Encoding File::UTF8() {
  return {[](std::string_view text) { return ToBytes(Validated(text)); },
          [](ByteView bytes) { return std::string(Validated(AsText(bytes))); }};
}

void File::WriteAllBytes(const std::string& path, ByteView bytes) {
  const FileHeader header = FileHeader::Make();
  Bytes file;
  header.Write(file);
  AppendLittleEndian<int64_t>(file, std::ssize(bytes));
  Append(file, bytes);
  // Header and length stay clear, because the reader needs them before it can decrypt.
  header.Cipher().EncryptOrDecrypt(std::span(file).subspan(kBodyOffset));
  ReplaceFile(path, file);
}

Bytes File::ReadAllBytes(const std::string& path) {
  if (!FileExists(path)) throw FileNotFoundError(path);
  Bytes file = ReadFile(path);
  const auto require = [&](size_t size) {
    if (file.size() < size) throw EndOfStreamError(path + " ends early");
  };
  // Built before the length is required, so a file cut off inside the nonce fails with the
  // cipher's ArgumentError, not with EndOfStreamError.
  ChaCha20 cipher = FileHeader::Read(file, path).Cipher();
  require(kBodyOffset);
  const auto length = ReadLittleEndian<int64_t>(file, kLengthOffset);
  // Must come before the sums below: a length of -1 would wrap there and ask for only 55 bytes.
  if (length < 0 || length > INT32_MAX) throw OverflowError(path + " has an impossible length");
  require(kBodyOffset + length);
  if (file.size() > kBodyOffset + length) throw ArgumentError(path + " is longer than its stored length");

  // The keystream has to start at the first byte of the body, as it did in writing.
  file.erase(file.begin(), file.begin() + kBodyOffset);
  cipher.EncryptOrDecrypt(file);
  return file;
}

void File::WriteAllText(const std::string& path, std::string_view contents, Encoding encoding) {
  WriteAllBytes(path, encoding.encode(contents));
}

std::string File::ReadAllText(const std::string& path, Encoding encoding) {
  return encoding.decode(ReadAllBytes(path));
}

bool File::Exists(const std::string& path) { return FileExists(path); }

void File::Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
  if (!overwrite && FileExists(destFileName)) throw IoError(destFileName + " exists already");
  // The bytes go over still encrypted, so the copy shares the key and nonce of its source.
  ReplaceFile(destFileName, ReadFile(sourceFileName));
}

}  // namespace Tessaroc::Core::IO
