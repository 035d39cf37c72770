/*
 * Hashes a file or a block of bytes with MD5 or SHA-1 and returns the digest as text.
 */
#include "core/crypto/crypto_utility.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/text.h"

namespace Tessaroc::Core::Utilities {
namespace {

// Whatever is not MD5 is hashed with SHA-1.
Crypto::Hash Algorithm(HashType type) { return type == HashType::MD5 ? Crypto::Hash::Md5 : Crypto::Hash::Sha1; }

}  // namespace

std::string CryptoUtility::GetHash(const std::string& path, HashType type) {
  MakeWritable(path);
  return ToHex(Crypto::DigestFile(Algorithm(type), path));
}

std::string CryptoUtility::GetHash(ByteView bytes, HashType type) {
  return ToHex(Crypto::Digest(Algorithm(type), bytes));
}

}  // namespace Tessaroc::Core::Utilities
