#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace Tessaroc::Core::Utilities {

/// XXTEA, in a form that carries the plain length. A key is cut, or padded with zeros, to 16 bytes. Empty data stays
/// empty. Any thread.
class TovinUtility {
 public:
  /// Data or a key, given as bytes or as text.
  struct Input {
    Input(const std::convertible_to<ByteView> auto& data) : bytes(data) {}
    Input(const std::convertible_to<std::string_view> auto& text) : bytes(AsBytes(text)) {}
    ByteView bytes;
  };

  static Bytes Encrypt(Input data, Input key);
  static std::string EncryptToBase64String(Input data, Input key);

  /// Nothing when the stored length does not fit, as with a wrong key.
  static std::optional<Bytes> Decrypt(ByteView data, Input key);
  static std::optional<Bytes> DecryptBase64String(std::string_view data, Input key);

  /// Throw ArgumentNullError where the two above give nothing.
  static std::string DecryptToString(ByteView data, Input key);
  static std::string DecryptBase64StringToString(std::string_view data, Input key);
};

}  // namespace Tessaroc::Core::Utilities
