#pragma once

#include <string>
#include <string_view>

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The two places of resources: the persistent root, which the updater writes, and the package's built-in files.
class AssetsFileSystem {
 public:
  static constexpr const char* AppInfoFileName = "app_info.x";
  static constexpr const char* AppDataResManifestName = "res_data.json";
  static constexpr const char* MorvaABFileName = "file_list.x";
  static constexpr const char* UpdateResMap = "update_res_map.x";
  static constexpr const char* MorvaResManifestNamePattern = "res_{0}.json";
  static constexpr const char* MorvaFilterResManifestNamePattern = "resfilter_{0}.x";
  static constexpr const char* RootFolderName = "assets";
  static constexpr const char* UserFolderName = "k_u";
  /// Below the persistent root: the downloads in progress.
  static constexpr const char* DownloadCacheFolderName = "g_caches";

  static std::string MorvaResManifestName();
  static std::string MorvaFilterResManifest();
  static std::string MorvaGoogleFilterResManifest() { return "resgooglefilter.x"; }
  static std::string GetPlatformStringForConfig();
  static std::string GetPlatformStr();

  static const std::string& PersistentDataPath();
  static std::string RootFolder() { return PersistentDataPath() + "/" + RootFolderName; }
  /// The game's own; nothing here writes to it.
  static std::string UserFolder() { return PersistentDataPath() + "/" + UserFolderName; }
  static std::string StreamingAssetsUrl();

  /// The place of `path` under the persistent root, which it makes; `createFolder` makes the folders on the way too.
  /// Empty for an empty `path`. Throws IoError.
  static std::string GetWritePath(std::string_view path, bool createFolder = false, std::string_view ext = {});

  /// The same under any root, which it does not make.
  static std::string GetPathUnder(std::string root, std::string_view path, bool createFolder, std::string_view ext);

  /// The place of `path` among the package's files. `loadAB` changes nothing.
  static std::string GetStreamingAssetsPath(std::string_view path, std::string_view ext = {}, bool loadAB = false);
  static std::string GetStreamingAssetsPathInternal(std::string_view path, std::string_view ext, bool loadAB);

  /// Where a store's own delivery would have put a file. No store delivers here, so it is empty.
  static std::string GetGoogleWritePath(std::string_view /*path*/) { return {}; }
};

class Utility {
 public:
  enum class Platform { MacOs, Windows, Ios, Android, Linux, WebGl, Other };

  static std::string GetPlatformName();
  /// Empty for Other.
  static std::string GetPlatformForAssetBundles(Platform platform);
  static std::string GetDeviceUniqueID();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
