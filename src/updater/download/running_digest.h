#pragma once

#include <optional>

#include "base/crypto.h"
#include "base/file.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// The MD5 of a file that is being written, taken as its bytes are written, so that it is ready when the last of them
/// is. Bytes written ahead of the point hashed so far are read back from the file once that point reaches them.
/// Not thread-safe: the owner serialises the calls.
class RunningDigest {
 public:
  explicit RunningDigest(std::string path) : m_path(std::move(path)) {}

  /// Bytes hashed so far, from the start of the file.
  uint64_t Hashed() const { return m_hashed; }

  /// `bytes` now lie in the file at `offset`. Hashes those that follow the point hashed so far.
  void Written(uint64_t offset, ByteView bytes);

  /// Hashes what the file holds up to `end`, reading it back. Throws IoError.
  void ReadUpTo(uint64_t end);

  /// The digest of the whole file as it stands, in lower-case hexadecimal: what was not hashed yet is read first.
  /// Throws IoError.
  std::string Finish();

 private:
  std::string m_path;
  Crypto::Hasher m_hasher{Crypto::Hash::Md5};
  std::optional<File> m_reader;
  uint64_t m_hashed = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
