#pragma once

#include "bundles/loader/load_asset_request.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

/// The loader's core, behind AssetBundleManager. Any of these may be called from inside a callback.
class LoadHelper {
 public:
  static constexpr const char* ResourcesFolder = "ResourcesAB";

  /// One of the callbacks runs, in a later Update.
  static void Init(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError);

  /// Replaces the table; bundles of the old one stay while they are in use. Throws FormatError, and changes nothing,
  /// for a name that occurs twice, or twice in one list of dependencies.
  static void LoadAssetBundleTable(std::shared_ptr<const ResManifest> resManifest);

  /// The bundle that serves `assetPath`, valid until Dispose; null, after a warning, without one.
  static LoadAssetItem* GetRequestAssetItem(std::string_view assetPath);

  /// Sets the item's AvailablePaths: the updated copy, when the updated-resource map names one, then the built-in one.
  /// Whether the files exist is found out when they are opened.
  static void GetAvailablePaths(LoadAssetItem& loadItem);

  static void Load(const std::string& assetPath, bool asyncLoad, const AssetType& type,
                   LoadAssetRequestCallback requestCallback);
  static void LoadAll(const std::string& assetPath, bool asyncLoad, LoadMultiAssetsRequestCallback requestCallback);
  static void Unload(const std::string& assetPath);
  static void LoadScene(const std::string& scenePath, bool asyncLoad, Host::LoadMode mode, Action requestCallback);
  static void UnLoadScene(const std::string& scenePath);

  /// Steps the start-up, then bundles, then asset requests, then scenes.
  static void Update();
  // One pass over what is loading of one kind. Whatever starts loading during a pass is stepped from the next one on.
  static void UpdateLoadingAssetItems();
  static void UpdateLoadingAssetRequest();
  static void UpdateLoadingScenes();

  /// Unloads every bundle and drops every request unanswered. Scenes stay loaded.
  static void Dispose();
};

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
