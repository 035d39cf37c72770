#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"

namespace Tessaroc::Core::IO {

/// Turns UTF-8 text into a file's bytes and back.
struct Encoding {
  Bytes (*encode)(std::string_view text);
  std::string (*decode)(ByteView bytes);
};

/// Protected files: a ChaCha20 key, block counter and nonce, a 64-bit length, and the encrypted body. The key lies in
/// the file, so this keeps out the casual reader and no one else. Any thread.
class File {
 public:
  /// Without a byte order mark. Invalid text throws FormatError.
  static Encoding UTF8();

  /// On failure the old file stands.
  static void WriteAllBytes(const std::string& path, ByteView bytes);
  static void WriteAllText(const std::string& path, std::string_view contents, Encoding encoding = UTF8());

  /// Throw for a missing file, and for a body that does not have the stored length.
  static Bytes ReadAllBytes(const std::string& path);
  static std::string ReadAllText(const std::string& path, Encoding encoding = UTF8());

  static bool Exists(const std::string& path);
  static void Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite = false);
};

}  // namespace Tessaroc::Core::IO
