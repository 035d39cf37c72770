#include "output.h"

#include <sys/stat.h>

#include "base/crypto.h"
#include "base/file.h"
#include "base/text.h"
#include "host/system/console.h"

namespace Pack {

void RequireFilePlace(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw Tessaroc::IoError(path + ": is not a regular file, and is left as it is");
  }
}

void WriteOwnFile(const std::string& path, Tessaroc::ByteView content) {
  RequireFilePlace(path);
  const std::string temporary = path + "." + Tessaroc::ToHex(Tessaroc::Crypto::RandomBytes(8)) + ".new";
  Tessaroc::WriteNewFile(temporary, content);
  try {
    Tessaroc::RenameFile(temporary, path);
  } catch (const Tessaroc::IoError&) {
    Tessaroc::RemoveFile(temporary);
    throw;
  }
}

StagedFolder::StagedFolder(std::string path) : m_path(std::move(path)), m_staging(m_path + ".staging") {
  Tessaroc::RemoveFolder(m_staging);
  Tessaroc::MakeFolders(m_staging);
}

StagedFolder::~StagedFolder() {
  Host::Console::Guard([&] { Tessaroc::RemoveFolder(m_staging); });
}

void StagedFolder::Write(std::string_view name, Tessaroc::ByteView content) const {
  const std::string path = m_staging + "/" + std::string(name);
  Tessaroc::MakeFolders(Tessaroc::FolderOf(path));
  Tessaroc::ReplaceFile(path, content);
}

void StagedFolder::Commit() const {
  Tessaroc::RemoveFolder(m_path);
  Tessaroc::RenameFile(m_staging, m_path);
}

}  // namespace Pack
