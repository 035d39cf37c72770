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
constexpr size_t kBodyOffset = kLengthOffset + sizeof(int64_t);

std::string_view Validated(std::string_view text) {
  if (!Utf8::IsValid(text)) throw FormatError("the text is not valid UTF-8");
  return text;
}

/// The header must reach as far as the nonce's start.
ChaCha20 CipherOf(ByteView file) {
  const ByteView nonce = file.subspan(kNonceOffset, std::min(ChaCha20::kNonceSize, file.size() - kNonceOffset));
  return {file.first(ChaCha20::kKeySize), ReadLittleEndian<uint32_t>(file, kCounterOffset), nonce};
}

}  // namespace

Encoding File::UTF8() {
  return {[](std::string_view text) { return ToBytes(Validated(text)); },
          [](ByteView bytes) { return std::string(Validated(AsText(bytes))); }};
}

void File::WriteAllBytes(const std::string& path, ByteView bytes) {
  Bytes file = Crypto::RandomBytes(ChaCha20::kKeySize);
  AppendLittleEndian<uint32_t>(file, ReadLittleEndian<uint32_t>(Crypto::RandomBytes(4)) % INT32_MAX);
  Append(file, Crypto::RandomBytes(ChaCha20::kNonceSize));
  AppendLittleEndian<int64_t>(file, std::ssize(bytes));
  Append(file, bytes);
  CipherOf(file).EncryptOrDecrypt(std::span(file).subspan(kBodyOffset));
  ReplaceFile(path, file);
}

Bytes File::ReadAllBytes(const std::string& path) {
  if (!FileExists(path)) throw FileNotFoundError(path);
  Bytes file = ReadFile(path);
  const auto require = [&](size_t size) {
    if (file.size() < size) throw EndOfStreamError(path + " ends early");
  };
  require(kNonceOffset);
  ChaCha20 cipher = CipherOf(file);
  require(kBodyOffset);
  const auto length = ReadLittleEndian<int64_t>(file, kLengthOffset);
  if (length < 0 || length > INT32_MAX) throw OverflowError(path + " has an impossible length");
  require(kBodyOffset + length);
  if (file.size() > kBodyOffset + length) throw ArgumentError(path + " is longer than its stored length");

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
  ReplaceFile(destFileName, ReadFile(sourceFileName));
}

}  // namespace Tessaroc::Core::IO
