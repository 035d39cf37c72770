#pragma once

#include "bundles/loader/load_asset_item.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

/// One scene path. It holds one reference on its bundle, however many callers share it.
class LoadSceneRequest : public std::enable_shared_from_this<LoadSceneRequest> {
 public:
  enum class RequestState { NotLoad, WaitBundle, LoadingScene, UnloadingScene, Complete };

  LoadSceneRequest(std::string assetPath, bool async, Host::LoadMode mode, LoadingSets& sets);

  /// As the caller wrote it.
  const std::string& AssetPath() const { return m_assetPath; }
  /// Its last segment, by which the scene is loaded.
  std::string SceneName() const { return LastSegmentOf(m_assetPath); }
  /// Where the scene lies among the built-in resources.
  std::string ScenePath() const;
  /// The bundle, from its answer until the request gives its reference back.
  LoadAssetItem* LoadItem() const { return m_item; }

  /// Called once the scene is loaded, which may be at once.
  void AddCallback(Action callback);
  /// The bundle's answer: null when it failed, and then no callback comes.
  void OnItemLoaded(LoadAssetItem* item);

  /// Drops the waiting callbacks and releases the bundle. Only an additive scene is unloaded.
  void Unload();

  void UpdateLoading();
  bool IsActive() const { return m_state == RequestState::LoadingScene || m_state == RequestState::UnloadingScene; }

 private:
  friend class LoadAssetItem;  // Which starts the request on itself.

  void OnSceneLoaded(Host::Ref<Host::Scene> scene);
  void Dispose();

  const std::string m_assetPath;
  const bool m_async;
  const Host::LoadMode m_mode;
  LoadingSets& m_sets;
  RequestState m_state = RequestState::NotLoad;
  LoadAssetItem* m_item = nullptr;
  bool m_loadCancel = false;
  std::list<Action> m_loadTasks;
  SceneOperation m_operation;
  Host::Ref<Host::Scene> m_scene;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
