/*
 * Keeps the map from resource names to downloaded files, on the disk and in memory for the
 * loaders. A start reads the stored map with ReadStored and hands it to UseUpdateResMap, which
 * publishes it in ResLoadMap or rebuilds it from the manifests; UpdatedPathOf then answers from
 * there. A missing file and an empty map mean different things throughout: the first says that
 * nothing was updated, the second that the map needs repair.
 */
#include "resources/update_res_map.h"

#include "base/file.h"
#include "base/format.h"
#include "base/global.h"
#include "host/system/console.h"
#include "resources/assets_file_system.h"
#include "resources/json_walk.h"
#include "resources/pending_saves.h"
#include "resources/resource_paths.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

// Without a value until UseUpdateResMap has run; after that it holds a map, if perhaps an empty
// one.
struct LoadersMap {
  std::optional<UpdateResMap> map;
};

std::string StoredPath() { return AssetsFileSystem::RootFolder() + "/" + AssetsFileSystem::UpdateResMap; }

}  // namespace

// The name is both the key and the item's ResName. Serialize writes the latter, so the two must
// stay equal for a map to read back as it was.
void UpdateResMap::SetUpdateResItem(const FileDesc& fileDesc, std::string localFileName) {
  ResMap.Set(fileDesc.N, {fileDesc.N, std::move(localFileName)});
}

std::string UpdateResMap::GetResLocalFileName(std::string_view ResName) const {
  const UpdateResItem* item = ResMap.Find(ResName);
  return item ? item->FileName : "";
}

UpdateResMap UpdateResMap::RegenUpdateResMap(const VersionManifestPtr& baseRes, const VersionManifestPtr& currRes,
                                             const VersionManifestPtr& baseData, const VersionManifestPtr& currData,
                                             bool overwrite) {
  UpdateResMap map;
  map.AddDifference(baseRes, currRes);
  // Tables go second, so that their item wins when both kinds have a resource of the same name.
  map.AddDifference(baseData, currData);
  if (overwrite) map.Store();
  return map;
}

UpdateResMap UpdateResMap::RegenUpdateResMap(const InstalledManifests& manifests, bool overwrite) {
  return RegenUpdateResMap(manifests.BuiltInResManifest, manifests.LocalResManifest, manifests.BuiltInDataManifest,
                           manifests.LocalDataManifest, overwrite);
}

void UpdateResMap::AddDifference(const VersionManifestPtr& builtIn, const VersionManifestPtr& local) {
  if (!builtIn || !local) return;
  // An entry is mapped when the built-in manifest lacks its name or has another MD5 for it. With
  // "a" at MD5 X in both and "b" at X built in but Y locally, "b" alone is mapped.
  for (const FileDescPtr& entry : builtIn->CalculateDifference(*local)) {
    SetUpdateResItem(*entry, ResourcePaths::GetUpdateFileRelativeLocalPath(*entry));
  }
}

void UpdateResMap::Store() const {
  if (!ResMap.empty()) {
    PendingSaves::Save(AssetsFileSystem::GetWritePath(AssetsFileSystem::UpdateResMap),
                       UpdateResMapParser::Serialize(*this));
  } else if (FileExists(StoredPath())) {
    // A queued save of the map must not bring it back. A failure stays queued for the run it belongs to.
    PendingSaves::Wait();
    // An empty map is stored as no file at all. Were an empty file left instead, ReadStored would
    // give an empty map, and each start would compare the manifests again for nothing.
    RemoveFile(StoredPath());
  }
}

UpdateResMap UpdateResMapParser::Parse(std::string_view content) {
  UpdateResMap map;
  WalkTextMembers(content, [&](const std::string& name, std::string_view file) {
    // One repeated name spoils the whole document: ReadStored then drops what was read so far and
    // gives an empty map, which leads to the repair.
    if (!map.ResMap.TryAdd(name, {name, std::string(file)})) throw FormatError(Format("\"{0}\" is mapped twice", name));
  });
  return map;
}

Bytes UpdateResMapParser::Serialize(const UpdateResMap& resMap) {
  JsonObjectWriter document;
  for (const auto& [name, item] : resMap.ResMap) document.Add(item.ResName, item.FileName);
  return std::move(document).Finish();
}

void UpdateResMapParser::ReadUpdateResMap(const VersionManifestPtr& builtInResManifest,
                                          const VersionManifestPtr& localResManifest,
                                          const VersionManifestPtr& builtinDataManifest,
                                          const VersionManifestPtr& localDataManifest) {
  // The four manifests have one type, so the compiler would not notice a swap here: the order must
  // be that of the fields of InstalledManifests.
  UseUpdateResMap(ReadStored(), {builtInResManifest, localResManifest, builtinDataManifest, localDataManifest});
}

std::optional<UpdateResMap> UpdateResMapParser::ReadStored(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  try {
    return Parse(ReadTextFile(path));
  } catch (const Error&) {
    return UpdateResMap();
  }
}

std::optional<UpdateResMap> UpdateResMapParser::ReadStored() { return ReadStored(StoredPath()); }

// The qualifier picks the function at the top of the file; without it this one would call itself.
std::string UpdateResMapParser::StoredPath() { return Runtime::StoredPath(); }

void UpdateResMapParser::UseUpdateResMap(std::optional<UpdateResMap> stored, const InstalledManifests& manifests) {
  // Done before anything else, so that the loaders find a map even when nothing was stored, and no
  // items of an earlier one remain.
  UpdateResMap& map = ResLoadMap().emplace();
  if (!stored) return;
  map = std::move(*stored);
  if (!map.ResMap.empty()) return;
  // Not saved by this call: the new map is in place for the loaders before Store gets its chance
  // to fail.
  map = UpdateResMap::RegenUpdateResMap(manifests, false);
  // The game can start without the repair being saved.
  Host::Console::Guard([&] { map.Store(); });
}

void UpdateResMapParser::ReadUpdateResMap(const InstalledManifests& manifests) {
  ReadUpdateResMap(manifests.BuiltInResManifest, manifests.LocalResManifest, manifests.BuiltInDataManifest,
                   manifests.LocalDataManifest);
}

std::optional<UpdateResMap>& UpdateResMapParser::ResLoadMap() { return Global<LoadersMap>().map; }

std::string UpdateResMapParser::UpdatedPathOf(std::string_view resName) {
  return ResLoadMap() ? AssetsFileSystem::GetWritePath(ResLoadMap()->GetResLocalFileName(resName)) : "";
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
