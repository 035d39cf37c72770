#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"

// The standard primitives, and the only place that knows OpenSSL. Any thread.
namespace Tessaroc::Crypto {

/// A wrong key or IV length, or ciphertext that does not decrypt.
class CryptoError : public Error {
 public:
  using Error::Error;
};

enum class Hash { Md5, Sha1, Sha256 };

/// A digest that is fed in pieces.
class Hasher {
 public:
  explicit Hasher(Hash hash);

  void Add(ByteView bytes);
  /// Call it once.
  Bytes Finish();

 private:
  std::unique_ptr<void, void (*)(void*)> m_context;
};

Bytes Digest(Hash hash, ByteView bytes);

/// Reads the file in constant memory. Throws IoError.
Bytes DigestFile(Hash hash, const std::string& path);

Bytes HmacSha256(ByteView key, ByteView message);

inline constexpr size_t kAesBlock = 16;

/// AES in CBC mode with PKCS7 padding, under a key of 16 or 32 bytes. Both append to `output`, which the input must not
/// point into; on failure it stays as it was.
void AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain, Bytes& output);
void AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher, Bytes& output);

/// Ed25519. A private key is any 32 random bytes, a public key has 32 bytes and a signature 64.
Bytes PublicKeyOf(ByteView privateKey);
Bytes Sign(ByteView privateKey, ByteView message);
/// Also false for a malformed key or signature.
bool Verify(ByteView publicKey, ByteView message, ByteView signature);

/// Whether a server's certificate is valid for `host` and leads to one of the system's authorities. `chain` is the
/// certificate in DER, followed by any intermediates.
bool IsTrustedCertificate(ByteView chain, const std::string& host);

/// Fit for keys.
void FillRandom(std::span<uint8_t> bytes);
Bytes RandomBytes(size_t count);

/// The standard alphabet, with padding.
std::string ToBase64(ByteView bytes);
/// Ignores white space. Throws FormatError.
Bytes FromBase64(std::string_view text);

}  // namespace Tessaroc::Crypto
