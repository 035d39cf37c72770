#include "keys.h"

#include <sys/stat.h>

#include "base/crypto.h"
#include "base/file.h"

namespace Pack {

namespace Crypto = Tessaroc::Crypto;

constexpr size_t kKeySize = 32;

std::string MakeKeyPair(const std::string& path) {
  if (Tessaroc::FileExists(path)) throw Tessaroc::IoError(path + ": exists already");
  const Tessaroc::Bytes key = Crypto::RandomBytes(kKeySize);
  umask(S_IRWXG | S_IRWXO);
  Tessaroc::ReplaceFile(path, key);
  return Crypto::ToBase64(Crypto::PublicKeyOf(key));
}

Tessaroc::Bytes ReadPrivateKey(const std::string& path) {
  Tessaroc::Bytes key = Tessaroc::ReadFile(path);
  if (key.size() != kKeySize) throw Tessaroc::FormatError(path + ": is no private key");
  return key;
}

}  // namespace Pack
