#pragma once

#include "bundles/common/res_manifest.h"
#include "host/scene/component.h"
#include "resources/update_res_map.h"

namespace Tessaroc::AssetBundleManager::Runtime {

/// Settings and small helpers beside the two loaders.
class AbHelp {
 public:
  static constexpr const char* AbFileExt = ".x";
  /// Not the updater's root, which is spelled in lower case.
  static constexpr const char* RootFolder = "Assets";
  static constexpr const char* AbConfigInfoClientName = "FileListClientInfo.x";
  static constexpr const char* DefaultFileSite = "http://files.invalid:8022/ftp/GameRes/Files/ABs";

  /// The catalogue that either loader read last; null before.
  static std::shared_ptr<const ResManifest>& AbConfig();
  static const std::optional<AppUpdaterLib::Runtime::UpdateResMap>& ResLoadMap();

  // For the game's own use.
  static const std::string& AssetVer();
  static void SetAssetVer(std::string version);
  static bool IsFirstRun();
  static void SetIsFirstRun(bool firstRun);
  static const Host::Ref<Host::Component>& CoroutineHandle();
  static void SetCoroutineHandle(Host::Ref<Host::Component> handle);

  static std::string GetPlatformStr();
  static std::string GetPlatformNameNoSlash();
  static const std::string& PersistentDataPath();

  /// As AssetsFileSystem's, under RootFolder, which only the first call of the process makes.
  static std::string GetWritePath(std::string_view path, bool createFolder = false, std::string_view ext = {});
  /// Deletes the folder called RootFolder inside RootFolder.
  static void DeleteRootFolder();

  /// "1.50KB".
  static std::string GetSizeStr(double size);
  /// In thousands, "1.50K", or tens of thousands, "1.23W".
  static std::string GetTriStr(double size);
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
