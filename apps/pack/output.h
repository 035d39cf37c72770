#pragma once

#include <string>

#include "base/bytes.h"

namespace Pack {

/// Throws IoError when something other than a regular file is at `path`, such as a link, a device or a pipe.
void RequireFilePlace(const std::string& path);

/// Writes a file outside the staged folders: through a new temporary file beside it, which then takes the place of a
/// regular file or of nothing, never of a link, a device or a pipe.
void WriteOwnFile(const std::string& path, Tessaroc::ByteView content);
/// As WriteOwnFile, with the content of the file `from`, in constant memory.
void CopyOwnFile(const std::string& from, const std::string& path);

/// A folder that is written beside its place and moved there whole, over any that was there. Without Commit, nothing is
/// left of it, nor of the folders above it that it made.
class StagedFolder {
 public:
  explicit StagedFolder(std::string path);
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;
  ~StagedFolder();

  void Write(std::string_view name, Tessaroc::ByteView content) const;
  /// As Write, with the content of the file `from`, in constant memory.
  void Copy(std::string_view name, const std::string& from) const;
  /// Where `name` is written in the staging folder, for a writer of its own.
  std::string PathOf(std::string_view name) const;
  void Commit() const;

 private:
  std::string m_path;
  std::string m_staging;
  std::string m_highestMade;  ///< The highest folder above the staging folder that it made; empty for none.
  mutable bool m_committed = false;
};

}  // namespace Pack
