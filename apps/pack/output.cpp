/*
 * Writes files and folders beside their place first, and renames them into it once they are
 * complete. Single files go through ReplaceOwnFile, which gives its caller's writer a temporary
 * path. A StagedFolder collects files under its staging path through Write, Copy or PathOf; Commit
 * then moves the whole, and the destructor clears away what was not committed.
 */
#include "output.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/system/console.h"

namespace Pack {

// lstat looks at a link itself, where stat would follow it and see a regular file behind it. When
// lstat fails, as for a path where nothing is, the path passes.
void RequireFilePlace(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw Tessaroc::IoError(path + ": is not a regular file, and is left as it is");
  }
}

namespace {

/// Writes through a new temporary file, which then takes the place of `path`.
template <class WriteNew>
void ReplaceOwnFile(const std::string& path, WriteNew writeNew) {
  RequireFilePlace(path);
  // Eight random bytes make 16 hex digits, so two runs are unlikely to share a name; in the same
  // folder, the rename stays within one file system.
  const std::string temporary = path + "." + Tessaroc::ToHex(Tessaroc::Crypto::RandomBytes(8)) + ".new";
  writeNew(temporary);
  try {
    Tessaroc::RenameFile(temporary, path);
  } catch (const Tessaroc::IoError&) {
    Tessaroc::RemoveFile(temporary);
    throw;
  }
}

}  // namespace

void WriteOwnFile(const std::string& path, Tessaroc::ByteView content) {
  ReplaceOwnFile(path, [&](const std::string& temporary) { Tessaroc::WriteNewFile(temporary, content); });
}

void CopyOwnFile(const std::string& from, const std::string& path) {
  ReplaceOwnFile(path, [&](const std::string& temporary) {
    std::error_code error;
    std::filesystem::copy_file(from, temporary, error);
    if (error) throw Tessaroc::IoError(Tessaroc::Format("cannot copy {0} to {1}: {2}", from, path, error.message()));
  });
}

StagedFolder::StagedFolder(std::string path) : m_path(std::move(path)), m_staging(m_path + ".staging") {
  // If only /srv exists, the path /srv/cdn/1 leaves /srv/cdn noted here. This has to run before
  // MakeFolders, after which none of them is missing.
  for (std::string above = Tessaroc::FolderOf(m_staging); !above.empty() && !std::filesystem::exists(above);
       above = Tessaroc::FolderOf(above)) {
    m_highestMade = above;
  }
  // What an earlier run left there must not be moved along with the new files.
  Tessaroc::RemoveFolder(m_staging);
  Tessaroc::MakeFolders(m_staging);
}

StagedFolder::~StagedFolder() {
  Host::Console::Guard([&] {
    Tessaroc::RemoveFolder(m_staging);
    if (m_committed || m_highestMade.empty()) return;
    // Only while they are empty, as something else may have been written there since.
    std::error_code error;
    for (std::string above = Tessaroc::FolderOf(m_staging); std::filesystem::remove(above, error);
         above = Tessaroc::FolderOf(above)) {
      if (above == m_highestMade) break;
    }
  });
}

void StagedFolder::Write(std::string_view name, Tessaroc::ByteView content) const {
  const std::string path = m_staging + "/" + std::string(name);
  Tessaroc::MakeFolders(Tessaroc::FolderOf(path));
  Tessaroc::ReplaceFile(path, content);
}

void StagedFolder::Copy(std::string_view name, const std::string& from) const {
  const std::string path = PathOf(name);
  Tessaroc::MakeFolders(Tessaroc::FolderOf(path));
  std::error_code error;
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw Tessaroc::IoError(Tessaroc::Format("cannot copy {0} to {1}: {2}", from, path, error.message()));
}

std::string StagedFolder::PathOf(std::string_view name) const { return m_staging + "/" + std::string(name); }

void StagedFolder::Commit() const {
  Tessaroc::RemoveFolder(m_path);
  Tessaroc::RenameFile(m_staging, m_path);
  // Set only after the rename: if that throws, the destructor still removes the staging folder.
  m_committed = true;
}

}  // namespace Pack
