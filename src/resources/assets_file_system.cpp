/*
 * Builds the names and paths of resource files, both under the writable root and among the
 * package's files. Most of it is joining text; only GetWritePath and GetPathUnder touch the disk,
 * to make folders.
 */
#include "resources/assets_file_system.h"

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/system/package.h"
#include "host/system/platform.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

std::string AssetsFileSystem::MorvaResManifestName() {
  // The platform is in lower case here: one named "Android" gives "res_android.json", whereas
  // GetPlatformStr keeps the case and gives "/Android/".
  return Format(MorvaResManifestNamePattern, GetPlatformStringForConfig());
}

std::string AssetsFileSystem::MorvaFilterResManifest() {
  return Format(MorvaFilterResManifestNamePattern, GetPlatformStringForConfig());
}

std::string AssetsFileSystem::GetPlatformStringForConfig() { return ToLower(Host::kPlatformName); }
std::string AssetsFileSystem::GetPlatformStr() { return Format("/{0}/", Host::kPlatformName); }
const std::string& AssetsFileSystem::PersistentDataPath() { return Host::Package::PersistentFolder(); }
std::string AssetsFileSystem::StreamingAssetsUrl() { return Host::Package::BuiltInFolder() + "/"; }

std::string AssetsFileSystem::GetWritePath(std::string_view path, bool createFolder, std::string_view ext) {
  if (path.empty()) return {};
  // The root is made even without `createFolder`, because GetPathUnder does not make it.
  MakeFolders(RootFolder());
  return GetPathUnder(RootFolder(), path, createFolder, ext);
}

std::string AssetsFileSystem::GetPathUnder(std::string root, std::string_view path, bool createFolder,
                                           std::string_view ext) {
  if (path.empty()) return {};
  std::vector<std::string_view> pieces;
  // Empty pieces from doubled slashes are dropped: "a//b/c" under "r" with ".x" makes the folder
  // "r/a/b" and returns "r/a/b/c.x". Without `createFolder` the path is kept as given,
  // "r/a//b/c.x".
  if (createFolder) std::erase(pieces = Split(path, '/'), "");
  // A single piece has no folder on the way, so it takes the plain join too.
  if (pieces.size() < 2) return root.append("/").append(path).append(ext);
  for (const std::string_view piece : pieces) root.append("/").append(piece);
  MakeFolders(FolderOf(root));
  return root.append(ext);
}

std::string AssetsFileSystem::GetStreamingAssetsPath(std::string_view path, std::string_view ext, bool loadAB) {
  return GetStreamingAssetsPathInternal(path, ext, loadAB);
}

std::string AssetsFileSystem::GetStreamingAssetsPathInternal(std::string_view path, std::string_view ext, bool) {
  // The base already ends in a slash, so `path` should not start with one.
  return StreamingAssetsUrl().append(path).append(ext);
}

std::string Utility::GetPlatformName() { return std::string(Host::kPlatformName); }

std::string Utility::GetPlatformForAssetBundles(Platform platform) {
  // The order must follow Platform. Other comes after the last name and so falls through to the
  // empty text.
  constexpr const char* kNames[] = {"OSX", "Windows", "iOS", "Android", "Linux", "WebGL"};
  const auto index = static_cast<size_t>(platform);
  return index < std::size(kNames) ? kNames[index] : "";
}

std::string Utility::GetDeviceUniqueID() { return Host::Platform::DeviceId(); }

}  // namespace Tessaroc::AppUpdaterLib::Runtime
