/*
 * Keeps a private key as 32 raw bytes in a file, without header or text encoding; the public key
 * is derived from it and only returned, in Base64.
 */
#include "keys.h"

#include <sys/stat.h>

#include "base/crypto.h"
#include "base/file.h"

namespace Pack {

namespace Crypto = Tessaroc::Crypto;

constexpr size_t kKeySize = 32;

std::string MakeKeyPair(const std::string& path) {
  const Tessaroc::Bytes key = Crypto::RandomBytes(kKeySize);
  Tessaroc::WriteNewFile(path, key, S_IRUSR | S_IWUSR);
  return Crypto::ToBase64(Crypto::PublicKeyOf(key));
}

Tessaroc::Bytes ReadPrivateKey(const std::string& path) {
  Tessaroc::Bytes key = Tessaroc::ReadFile(path);
  if (key.size() != kKeySize) throw Tessaroc::FormatError(path + ": is no private key");
  return key;
}

}  // namespace Pack
