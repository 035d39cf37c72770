#pragma once

#include <string>

#include "base/bytes.h"

namespace Tessaroc::Core::Utilities {

enum class HashType { SHA1, MD5 };

/// Digests as lower-case hexadecimal text. Any thread.
class CryptoUtility {
 public:
  /// Of the file at `path`, which stops being read-only. Throws IoError.
  static std::string GetHash(const std::string& path, HashType type = HashType::MD5);
  static std::string GetHash(ByteView bytes, HashType type = HashType::MD5);
};

}  // namespace Tessaroc::Core::Utilities
