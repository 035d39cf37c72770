#pragma once

#include "bundles/loader/load_asset_request.h"

namespace Tessaroc::AssetBundleManager::Runtime {

/// Serves assets and scenes out of the installed bundles. A path names its bundle by its longest start that the
/// catalogue lists, and its asset by its last segment. Main thread only; any call may be made from inside a callback.
///
/// `asyncLoad` says how a bundle that is not loaded yet is opened. A path without a bundle, or whose bundle fails,
/// is logged and never calls back.
class AssetBundleManager final : public Host::Component {
 public:
  static bool IsInitialize();

  /// One of the callbacks runs, in a later frame.
  static void Initialize(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError);

  /// Unloads every bundle, with its assets, and drops every request unanswered.
  static void Dispose();

  // The rest throws NullReferenceError until the start-up has completed.

  /// Each load takes a reference on its path. Callbacks come from the frame's update, one a frame for each path.
  static void Load(const std::string& path, bool asyncLoad, LoadAssetRequestCallback callback);
  static void Load(const std::string& path, bool asyncLoad, const AssetType& type, LoadAssetRequestCallback callback);
  static void LoadAll(const std::string& path, bool asyncLoad, LoadMultiAssetsRequestCallback callback);
  static void UnLoad(const std::string& path);

  /// Scenes are not counted: one UnLoadScene ends all loads of a path. The callback may come inside the call.
  static void LoadScene(const std::string& path, bool asyncLoad, Host::LoadMode mode, Action callback);
  static void UnLoadScene(const std::string& path);

 private:
  void OnUpdate() override;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
