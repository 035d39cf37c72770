#pragma once

#include <unordered_map>

#include "base/global.h"
#include "base/ordered_map.h"
#include "resources/version_manifest.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The files of one pack that are still to be fetched.
class PartialFileDescInfo {
 public:
  size_t TotalDownloadFileCount() const { return list.size(); }

  /// A file whose name is already here replaces the earlier one.
  void Add(FileDescPtr file);
  void DropOutdated(const VersionManifest& indexedRemote);

  std::string ModuleName;
  FileDescList list;
  uint64_t totalDownloadSize = 0;

 private:
  std::unordered_map<std::string, size_t> m_places;
};

using PartialFileDescInfoPtr = std::shared_ptr<PartialFileDescInfo>;

/// What runs and AppPartialResManager tell each other about the packs. It lasts as long as the process.
struct DeferredPacks {
  static DeferredPacks& Instance() { return Global<DeferredPacks>(); }

  void Defer(const std::string& pack, FileDescPtr file);

  /// Forgets the files that an earlier run deferred and `remote` no longer lists so, and packs that this empties.
  void DropOutdated(VersionManifest& remote);

  OrderedMap<std::string, PartialFileDescInfoPtr> pending;
  PartialFileDescInfoPtr downloading;
  /// The pack that the last completed run fetched; null when that was an ordinary run.
  PartialFileDescInfoPtr justFetched;
  /// Whether the round that deferred the packs fetched all its other files.
  bool deferringRoundCompleted = false;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
