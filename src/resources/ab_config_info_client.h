#pragma once

#include <optional>

#include "resources/version.h"
#include "resources/version_manifest.h"

// A manifest in the shape of a catalogue, for the game's own use.
namespace Tessaroc::AppUpdaterLib::Runtime {

struct ABTableItemInfoClient : FileDesc {
  explicit ABTableItemInfoClient(const FileDesc& info = {}) : FileDesc(info) {}

  bool R = false;
};

class ABConfigInfoClient {
 public:
  explicit ABConfigInfoClient(const VersionManifest* dat = nullptr) {
    if (!dat) return;
    for (const FileDescPtr& entry : dat->Datas) List.emplace_back(*entry);
  }

  /// Parses Ver on the first call only.
  Version& GetVersion() { return m_version ? *m_version : m_version.emplace(Ver); }

  std::string Ver;
  std::vector<ABTableItemInfoClient> List;

 private:
  std::optional<Version> m_version;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
