#pragma once

#include <string>
#include <string_view>

namespace Testing {

/// A file of the repository, such as "tests/peers/server.py".
std::string SourcePath(std::string_view relative);

/// A file of the build, such as "bin/player".
std::string BuildPath(std::string_view relative);

/// Writes a file, making the folders above it. It bypasses the file seam.
void WriteFile(const std::string& path, std::string_view content);

/// A new folder that goes, with its content, when this does.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& Path() const { return m_path; }
  std::string operator/(std::string_view relative) const { return m_path + "/" + std::string(relative); }

 private:
  std::string m_path;
};

}  // namespace Testing
