/*
 * Resolves paths in the source and build trees, writes files for tests, and makes temporary
 * folders that are removed again.
 */
#include "support/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Testing {

std::string SourcePath(std::string_view relative) { return SOURCE_FOLDER "/" + std::string(relative); }
std::string BuildPath(std::string_view relative) { return BUILD_FOLDER "/" + std::string(relative); }

void WriteFile(const std::string& path, std::string_view content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The flush comes before the check, so that a failed write of buffered content is seen here.
  if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
    throw std::runtime_error("cannot write " + path);
}

TempFolder::TempFolder() : m_path(std::filesystem::temp_directory_path() / "tessaroc-XXXXXX") {
  // mkdtemp replaces the six X in place, so m_path then holds the real name.
  if (!mkdtemp(m_path.data())) throw std::runtime_error("cannot make " + m_path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which a destructor must
  // not do.
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace Testing
