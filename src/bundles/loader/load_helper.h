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

  static void Load(const std::string& assetPath, bool asyncLoad, const AssetType& type,
                   LoadAssetRequestCallback requestCallback);
  static void LoadAll(const std::string& assetPath, bool asyncLoad, LoadMultiAssetsRequestCallback requestCallback);
  static void Unload(const std::string& assetPath);
  static void LoadScene(const std::string& scenePath, bool asyncLoad, Host::LoadMode mode, Action requestCallback);
  static void UnLoadScene(const std::string& scenePath);

  /// Steps the start-up, then bundles, then asset requests, then scenes.
  static void Update();

  /// Unloads every bundle and drops every request unanswered. Scenes stay loaded.
  static void Dispose();
};

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
