#include "base/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <climits>

#include "base/file.h"

namespace Tessaroc::Crypto {
namespace {

template <auto Free>
struct Deleter {
  void operator()(auto* object) const { Free(object); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX_free>>;

void Check(bool succeeded, const char* problem) {
  if (!succeeded) throw CryptoError(problem);
}

int Length(ByteView bytes) {
  Check(bytes.size() <= INT_MAX / 2, "too much data");
  return static_cast<int>(bytes.size());
}

const EVP_MD* Algorithm(Hash hash) {
  return hash == Hash::Md5 ? EVP_md5() : hash == Hash::Sha1 ? EVP_sha1() : EVP_sha256();
}

void AesCbc(bool encrypt, ByteView key, ByteView iv, ByteView input, Bytes& output) {
  Check(key.size() == 16 || key.size() == 32, "an AES key has 16 or 32 bytes");
  Check(iv.size() == kAesBlock, "an AES IV has 16 bytes");
  const int length = Length(input);
  const CipherContext context(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();

  const size_t start = output.size();
  output.resize(start + input.size() + kAesBlock);
  int body = 0;
  int tail = 0;
  const bool succeeded = EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt) &&
                         EVP_CipherUpdate(context.get(), &output[start], &body, input.data(), length) &&
                         EVP_CipherFinal_ex(context.get(), &output[start + body], &tail);
  output.resize(succeeded ? start + body + tail : start);
  Check(succeeded, "the data has a wrong length or padding");
}

Key PrivateKey(ByteView bytes) {
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()));
  Check(key != nullptr, "an Ed25519 private key has 32 bytes");
  return key;
}

}  // namespace

Hasher::Hasher(Hash hash)
    : m_context(EVP_MD_CTX_new(), [](void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }) {
  Check(EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_context.get()), Algorithm(hash), nullptr), "no such digest");
}

void Hasher::Add(ByteView bytes) {
  Check(EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_context.get()), bytes.data(), bytes.size()), "cannot digest");
}

Bytes Hasher::Finish() {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  Check(EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_context.get()), digest.data(), &size), "cannot digest");
  digest.resize(size);
  return digest;
}

Bytes Digest(Hash hash, ByteView bytes) {
  Hasher hasher(hash);
  hasher.Add(bytes);
  return hasher.Finish();
}

Bytes DigestFile(Hash hash, const std::string& path) {
  File file(path, File::Mode::Read);
  Hasher hasher(hash);
  Bytes buffer(64 * 1024);
  while (const size_t count = file.Read(buffer)) hasher.Add({buffer.data(), count});
  return hasher.Finish();
}

Bytes HmacSha256(ByteView key, ByteView message) {
  Bytes mac(32);
  // OpenSSL reads a null key as "the last one".
  const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
  Check(HMAC(EVP_sha256(), keyBytes, Length(key), message.data(), message.size(), mac.data(), nullptr), "cannot sign");
  return mac;
}

void AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain, Bytes& output) { AesCbc(true, key, iv, plain, output); }
void AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher, Bytes& output) {
  AesCbc(false, key, iv, cipher, output);
}

Bytes PublicKeyOf(ByteView privateKey) {
  Bytes publicKey(32);
  size_t size = publicKey.size();
  Check(EVP_PKEY_get_raw_public_key(PrivateKey(privateKey).get(), publicKey.data(), &size), "cannot derive the key");
  return publicKey;
}

Bytes Sign(ByteView privateKey, ByteView message) {
  const Key key = PrivateKey(privateKey);
  const DigestContext context(EVP_MD_CTX_new());
  Bytes signature(64);
  size_t size = signature.size();
  Check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
            EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) == 1,
        "cannot sign");
  return signature;
}

bool Verify(ByteView publicKey, ByteView message, ByteView signature) {
  const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
  const DigestContext context(EVP_MD_CTX_new());
  return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

bool IsTrustedCertificate(ByteView chain, const std::string& host) {
  const auto freeAll = [](STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); };
  const std::unique_ptr<STACK_OF(X509), decltype(freeAll)> certificates(sk_X509_new_null());
  for (const uint8_t *next = chain.data(), *end = next + chain.size(); next != end;) {
    X509* certificate = d2i_X509(nullptr, &next, end - next);
    if (!certificate) return false;
    sk_X509_push(certificates.get(), certificate);
  }
  const std::unique_ptr<X509_STORE, Deleter<X509_STORE_free>> store(X509_STORE_new());
  const std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX_free>> context(X509_STORE_CTX_new());
  return !chain.empty() && !host.empty() && X509_STORE_set_default_paths(store.get()) &&
         X509_STORE_CTX_init(context.get(), store.get(), sk_X509_value(certificates.get(), 0), certificates.get()) &&
         X509_STORE_CTX_set_default(context.get(), "ssl_server") &&
         X509_VERIFY_PARAM_set1_host(X509_STORE_CTX_get0_param(context.get()), host.data(), host.size()) &&
         X509_verify_cert(context.get()) == 1;
}

void FillRandom(std::span<uint8_t> bytes) { Check(RAND_bytes(bytes.data(), Length(bytes)) == 1, "no random bytes"); }

Bytes RandomBytes(size_t count) {
  Bytes bytes(count);
  FillRandom(bytes);
  return bytes;
}

std::string ToBase64(ByteView bytes) {
  Bytes text((bytes.size() + 2) / 3 * 4 + 1);
  text.resize(EVP_EncodeBlock(text.data(), bytes.data(), Length(bytes)));
  return std::string(AsText(text));
}

Bytes FromBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  const size_t padding = digits.size() - std::min(digits.find('='), digits.size());
  Bytes bytes(digits.size());
  const int size = EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), Length(AsBytes(digits)));
  if (size < 0 || static_cast<size_t>(size) * 4 != digits.size() * 3 || padding > 2 ||
      !digits.ends_with(std::string(padding, '='))) {
    throw FormatError("the text is not Base64");
  }
  bytes.resize(size - padding);
  return bytes;
}

}  // namespace Tessaroc::Crypto
