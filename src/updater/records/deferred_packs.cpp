/*
 * Groups the files still to be fetched by pack and keeps a byte total per pack, which Add holds in
 * step with the list. Dropping outdated files empties a pack and adds the survivors again, so the
 * stored positions and the total are rebuilt together.
 */
#include "updater/records/deferred_packs.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

void PartialFileDescInfo::Add(FileDescPtr file) {
  totalDownloadSize += file->S;
  const auto [place, isNew] = m_places.try_emplace(file->N, list.size());
  if (isNew) return list.push_back(std::move(file));
  // The new size is already counted above, so only the replaced file's size comes off: a total of
  // 100 in which 50 replaces 30 goes to 150 and then to 120.
  totalDownloadSize -= std::exchange(list.at(place->second), std::move(file))->S;
}

void PartialFileDescInfo::DropOutdated(const VersionManifest& indexedRemote) {
  m_places.clear();
  totalDownloadSize = 0;
  for (FileDescPtr& file : std::exchange(list, {})) {
    const FileDesc* current = indexedRemote.FileDscsDic(file->N);
    if (current && current->H == file->H) Add(std::move(file));
  }
}

void DeferredPacks::DropOutdated(VersionManifest& remote) {
  for (auto pack = pending.begin(); pack != pending.end();) {
    remote.InitDic();
    pack->second->DropOutdated(remote);
    pack = pack->second->list.empty() ? pending.erase(pack) : std::next(pack);
  }
}

void DeferredPacks::Defer(const std::string& pack, FileDescPtr file) {
  PartialFileDescInfoPtr& info = pending[pack];
  if (!info) {
    info = std::make_shared<PartialFileDescInfo>();
    info->ModuleName = pack;
  }
  info->Add(std::move(file));
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
