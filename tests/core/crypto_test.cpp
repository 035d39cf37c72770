/*
 * Checks digests, signatures, certificate validation, Base64 and two ciphers against known results
 * and broken input. The last group covers IO::File, which encrypts what it writes: a 32-byte key,
 * 16 bytes of counter and nonce and an 8-byte length come before the ChaCha20 body. Its fixture
 * writes such a file first, and the tests then decode it with another tool, rewrite it, damage it
 * or fail to replace it.
 */
#include "base/crypto.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/file.h"
#include "base/text.h"
#include "core/crypto/chacha20.h"
#include "core/crypto/crypto_utility.h"
#include "core/crypto/protected_file.h"
#include "core/crypto/tovin_utility.h"
#include "core/helpers/morva_web_request_utils.h"
#include "support/folders.h"
#include "support/hex.h"
#include "support/process.h"

namespace Tessaroc::Core {
namespace {

using namespace Utilities;
using Security::Cryptography::ChaCha20;

using Testing::Hex;

TEST(Digests, MatchThePublishedVectors) {
  EXPECT_EQ(CryptoUtility::GetHash(AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CryptoUtility::GetHash(AsBytes("abc"), HashType::SHA1), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(Crypto::HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

  const Testing::TempFolder folder;
  Testing::WriteFile(folder / "a", std::string(1'000'000, 'a'));
  // Hashing a read-only file changes its permissions, as the check after the hash expects.
  std::filesystem::permissions(folder / "a", std::filesystem::perms::owner_read);
  EXPECT_EQ(CryptoUtility::GetHash(folder / "a"), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_NE(std::filesystem::status(folder / "a").permissions(), std::filesystem::perms::owner_read);
  EXPECT_THROW(CryptoUtility::GetHash(folder / "missing"), IoError);
}

TEST(Signatures, MatchRfc8032AndRefuseAnyChange) {
  const Bytes secret = Hex("4cc0bbe6d2fb48242cf0f6ae9e468999c0b87fd57e9eccb90b6ea340e32da108");
  const Bytes key = Crypto::PublicKeyOf(secret);
  // The message r is the single byte 0x72. An empty key or signature makes Verify answer false,
  // not throw.
  const Bytes signature = Crypto::Sign(secret, AsBytes("r"));
  EXPECT_EQ(ToHex(key), "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
  EXPECT_TRUE(Crypto::Verify(key, AsBytes("r"), signature));
  EXPECT_FALSE(Crypto::Verify(key, AsBytes("s"), signature) || Crypto::Verify({}, AsBytes("r"), signature) ||
               Crypto::Verify(key, AsBytes("r"), {}));
}

TEST(Certificates, AreValidatedDespiteTheHandlersName) {
  const Testing::TempFolder folder;
  Testing::RunTool({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=game.test", "-keyout",
                    folder / "key", "-out", folder / "pem"});
  Testing::RunTool({"openssl", "x509", "-in", folder / "pem", "-outform", "DER", "-out", folder / "der"});
  const Bytes certificate = ReadFile(folder / "der");
  const ::Framework::Utils::MorvaWebRequestUtils::BypassCertificate handler;
  EXPECT_FALSE(handler.ValidateCertificate(certificate, "game.test"));

  // The certificate signs itself, so it is accepted only once the environment names it as a root.
  // The variable holds for the whole process, hence unsetenv at the end.
  setenv("SSL_CERT_FILE", (folder / "pem").c_str(), 1);
  EXPECT_TRUE(handler.ValidateCertificate(certificate, "game.test"));
  EXPECT_FALSE(handler.ValidateCertificate(certificate, "other.test"));
  EXPECT_FALSE(handler.ValidateCertificate(AsBytes("junk"), "game.test"));
  unsetenv("SSL_CERT_FILE");
}

TEST(Base64, RefusesBrokenText) {
  for (const char* text : {"", "f", "fo", "foo"})
    EXPECT_EQ(AsText(Crypto::FromBase64(Crypto::ToBase64(AsBytes(text)))), text);
  // In turn: a length that is not a multiple of four, three padding signs, a letter after the
  // padding, a foreign character, and padding before the end.
  for (const char* text : {"Zg=", "Z===", "Zg=A", "Z!==", "Zg==Zg=="})
    EXPECT_THROW(Crypto::FromBase64(text), FormatError) << text;
}

TEST(Xxtea, MatchesThePublishedVectorAndNoticesAWrongKey) {
  const std::string cipher = "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6";
  EXPECT_EQ(TovinUtility::EncryptToBase64String("Hello World! 你好，中国！", "1234567890"), cipher);
  EXPECT_EQ(TovinUtility::DecryptBase64StringToString(cipher, "1234567890"), "Hello World! 你好，中国！");
  EXPECT_THROW(TovinUtility::DecryptBase64StringToString(cipher, "other"), ArgumentNullError);
  EXPECT_EQ(TovinUtility::Encrypt("x", "0123456789abcdefXYZ"), TovinUtility::Encrypt("x", "0123456789abcdef"));
  EXPECT_EQ(TovinUtility::Decrypt(Hex("00000000"), "k"), Bytes());
  // Decrypt answers input it cannot decode with nullopt, which is distinct from the empty result
  // above, whereas the string form throws on a wrong key.
  EXPECT_EQ(TovinUtility::Decrypt(Hex("ffffffff"), "k"), std::nullopt);
}

TEST(ChaCha20Cipher, MatchesRfc7539InPiecesOfAnySize) {
  const Bytes key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  // The sizes lie around the 64-byte block, so a piece may end inside a block, and unused key
  // stream must carry over to the next call. The text has 114 bytes: pieces of 65 split it into 65
  // and 49, and 200 takes it whole.
  for (const size_t piece : {1, 7, 63, 64, 65, 200}) {
    Bytes data = ToBytes(
        "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
        "sunscreen would be it.");
    ChaCha20 cipher(key, 1, Hex("000000000000004a00000000"));
    // A refused Reset must leave the cipher as it was. Had it taken the counter 9, the result
    // below would not match.
    EXPECT_THROW(cipher.Reset(key, 9, Bytes(11)), ArgumentError);
    for (size_t at = 0; at < data.size(); at += piece) {
      cipher.EncryptOrDecrypt(std::span(data).subspan(at, std::min(piece, data.size() - at)));
    }
    // Fixes the first 16 and the last 18 bytes. The tail lies in the second block, so it also
    // depends on the counter having advanced.
    EXPECT_THAT(ToHex(data),
                testing::MatchesRegex("6e2e359a2568f98041ba0728dd0d6981.*5af90bbf74a35be6b40b8eedf2785e42874d"));
  }
}

TEST(ChaCha20Cipher, RefusesAWrongKeyFirstAndALengthBeyondTheData) {
  const auto refusal = [](const char* message, const char* paramName) {
    return testing::Throws<ArgumentError>(
        testing::AllOf(testing::Property(&ArgumentError::what, testing::StrEq(message)),
                       testing::Property(&ArgumentError::ParamName, paramName)));
  };
  // Key and nonce both have a wrong length here, and the key's message must win.
  EXPECT_THAT([] { ChaCha20(Bytes(31), 0, Bytes(11)); },
              refusal("ChaCha20 keys must be 32 bytes (256 bits) long.", "Key"));
  EXPECT_THAT([] { ChaCha20(Bytes(32), 0, Bytes(13)); },
              refusal("ChaCha20 nonces must be 12 bytes (96 bits) long.", "Nonce"));
  ChaCha20 cipher(Bytes(32), 0, Bytes(12));
  Bytes data(2);
  cipher.EncryptOrDecrypt(data, 0);
  cipher.EncryptOrDecrypt(data, -1);
  EXPECT_EQ(data, Bytes(2));
  EXPECT_THROW(cipher.EncryptOrDecrypt(data, 3), ArgumentOutOfRangeError);
}

class ProtectedFile : public testing::Test {
 protected:
  ProtectedFile() { IO::File::WriteAllText(path, text); }

  // Members initialise in this order, before the constructor's body writes the file, and path
  // needs folder. The text takes 152 bytes, since the last letter has two in UTF-8.
  const Testing::TempFolder folder;
  const std::string path = folder / "file";
  const std::string text = std::string(150, 'x').append("é");
};

TEST_F(ProtectedFile, OpensslReadsIt) {
  const Bytes file = ReadFile(path);
  Testing::WriteFile(folder / "body", AsText(file).substr(56));
  EXPECT_EQ(Testing::RunTool({"openssl", "enc", "-d", "-chacha20", "-K", ToHex(ByteView(file).first(32)), "-iv",
                              ToHex(ByteView(file).subspan(32, 16)), "-in", folder / "body"}),
            text);
}

TEST_F(ProtectedFile, EachWriteDrawsItsOwnHeader) {
  const auto header = [&] { return ToHex(ByteView(ReadFile(path)).first(48)); };
  const std::string first = header();
  IO::File::WriteAllText(path, text);
  EXPECT_NE(header(), first);
  EXPECT_EQ(IO::File::ReadAllText(path), text);

  IO::File::WriteAllText(path, "");
  EXPECT_EQ(ReadFile(path).size(), 56u);
  EXPECT_EQ(IO::File::ReadAllText(path), "");
}

TEST_F(ProtectedFile, ADamagedOneThrows) {
  const std::string whole = ReadTextFile(path);
  const auto read = [&](const std::string& content) {
    Testing::WriteFile(path, content);
    IO::File::ReadAllBytes(path);
  };
  // The whole file has 208 bytes. A cut at 35 falls inside the counter, 48 and 55 leave the length
  // incomplete, and 100 ends within the body. A cut at 40 falls inside the nonce and gives
  // ArgumentError instead, as does a byte too many.
  for (const size_t size : {0, 35, 48, 55, 100}) EXPECT_THROW(read(whole.substr(0, size)), EndOfStreamError) << size;
  EXPECT_THROW(read(whole.substr(0, 40)), ArgumentError);
  EXPECT_THROW(read(whole + "x"), ArgumentError);
  EXPECT_THROW(read(whole.substr(0, 48) + std::string(8, '\xFF')), OverflowError);
  EXPECT_THROW(IO::File::ReadAllBytes(folder / "missing"), FileNotFoundError);
}

TEST_F(ProtectedFile, AFailedWriteKeepsTheOldOne) {
  // The seam returns an error number to make an operation fail, or 0 to let it go on. It has to be
  // cleared again, or later writes would fail too.
  SetFileSeam(
      [](FileOperation operation, const std::string&) { return operation == FileOperation::Write ? ENOSPC : 0; });
  EXPECT_THROW(IO::File::WriteAllText(path, "new"), IoError);
  SetFileSeam({});
  EXPECT_EQ(IO::File::ReadAllText(path), text);
}

}  // namespace
}  // namespace Tessaroc::Core
