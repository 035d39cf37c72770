/*
 * Settles what manifests and downloaded files are called, and which places a manifest's entry may
 * not take. An entry is first sorted into the engine's files or the rest by its remote name; its
 * relative path follows from that, and the full path puts it below the persistent root. The hints
 * and the configuration are read at each call, so the same entry can get another path once either
 * has changed.
 */
#include "resources/resource_paths.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "resources/app_updater_config.h"
#include "resources/app_updater_hints.h"
#include "resources/assets_file_system.h"
#include "resources/common_const.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

std::string ResourcePaths::GetResManifestName(std::string_view version, UpdateResourceType type, bool remote) {
  const bool tables = type == UpdateResourceType::TableData;
  const std::string local =
      tables ? AssetsFileSystem::AppDataResManifestName : AssetsFileSystem::MorvaResManifestName();
  if (!remote) return local;
  // Tables keep their local name on the servers, and so does the other kind under the legacy hint.
  // Without the hint, version "7" of that kind gives "res_resource.json%237".
  const bool likeLocal = tables || AppUpdaterHints::Instance().EnableLegacyVersionSystem;
  return Format("{0}{1}{2}", likeLocal ? local : "res_resource.json", CommonConst::WellNumUtf8, version);
}

bool ResourcePaths::IsMorvaResFile(const FileDesc& desc) {
  if (desc.RN.starts_with("resource/")) return true;
  const std::string& remoteRoot = AppUpdaterConfigManager::AppUpdaterConfig().remoteRoot;
  // A blank root is ruled out first, since an empty one would make the prefix "/resource/". The
  // trimmed text serves that test alone; the prefix takes the root as configured.
  return !Trim(remoteRoot).empty() && desc.RN.starts_with(remoteRoot + "/resource/");
}

std::string ResourcePaths::GetUpdateFileRelativeLocalPath(const FileDesc& desc) {
  std::string ext;
  std::string name = desc.GetLocalFileName(ext);
  // The engine's files leave here, before the lower-casing and the data root, which apply to the
  // other files alone.
  if (IsMorvaResFile(desc)) return ext == CommonConst::EXT_JSON ? desc.N : name;
  if (AppUpdaterHints::Instance().LowerLuaName) name = ToLower(name);
  const std::string& dataRoot = AppUpdaterConfigManager::AppUpdaterConfig().localDataRoot;
  return dataRoot.empty() ? name : dataRoot + "/" + name;
}

std::string ResourcePaths::GetUpdateFileLocalPath(const FileDesc& desc) {
  return AssetsFileSystem::GetWritePath(GetUpdateFileRelativeLocalPath(desc));
}

bool ResourcePaths::IsOwnFile(std::string_view relativePath) {
  // The place that the path names: empty and "." pieces lead nowhere else. Asked of every entry of a manifest, so a
  // plain path, the most common, is taken as it stands.
  const auto plain = [](std::string_view piece) { return !piece.empty() && piece != "."; };
  std::string named;
  if (!EveryPiece(relativePath, '/', plain)) {
    EveryPiece(relativePath, '/', [&](std::string_view piece) {
      if (plain(piece)) named.append(named.empty() ? "" : "/").append(piece);
      return true;
    });
  }
  const std::string_view place = named.empty() ? relativePath : named;
  const std::string_view caches = AssetsFileSystem::DownloadCacheFolderName;
  // The name must end or go on with a slash right after the folder's name, so a sibling folder
  // whose name merely begins the same is not taken for the cache.
  if (place.starts_with(caches) && (place.size() == caches.size() || place[caches.size()] == '/')) return true;
  std::string_view name = place;
  // The temporary file of a replacement counts as the file it is to replace.
  if (name.ends_with(kReplacingSuffix)) name.remove_suffix(kReplacingSuffix.size());
  if (name == AssetsFileSystem::AppInfoFileName || name == AssetsFileSystem::UpdateResMap) return true;
  // Each manifest's name begins so; most other names are told apart here, before those names are made.
  if (!name.starts_with("res_")) return false;
  const std::string manifests[] = {AssetsFileSystem::AppDataResManifestName, AssetsFileSystem::MorvaResManifestName(),
                                   "res_resource.json"};
  // The cached copy of a remote manifest goes on with "%23" and its MD5.
  return std::ranges::any_of(manifests, [name](const std::string& manifest) {
    return name == manifest || name.starts_with(manifest + std::string(CommonConst::WellNumUtf8));
  });
}

std::optional<std::string> Md5OfFile(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  try {
    // CalcDiff_CheckLocalFile compares the result with an entry's MD5 directly: nothing equals no
    // string, so an unreadable file counts as different.
    return ToHex(Crypto::DigestFile(Crypto::Hash::Md5, path));
  } catch (const IoError&) {
    return std::nullopt;
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
