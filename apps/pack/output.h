#pragma once

#include <string>

#include "base/bytes.h"

namespace Pack {

/// A folder that is written beside its place and moved there whole, over any that was there. Without Commit, nothing is
/// left of it.
class StagedFolder {
 public:
  explicit StagedFolder(std::string path);
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;
  ~StagedFolder();

  void Write(std::string_view name, Tessaroc::ByteView content) const;
  void Commit() const;

 private:
  std::string m_path;
  std::string m_staging;
};

}  // namespace Pack
