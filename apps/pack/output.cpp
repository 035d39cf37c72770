#include "output.h"

#include "base/file.h"
#include "host/system/console.h"

namespace Pack {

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
