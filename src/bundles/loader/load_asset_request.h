#pragma once

#include "bundles/loader/load_asset_item.h"

namespace Tessaroc::AssetBundleManager::Runtime {

/// Both get nothing when the bundle holds no such asset.
using LoadAssetRequestCallback = Delegate<void(const AssetRef&)>;
using LoadMultiAssetsRequestCallback = Delegate<void(const AssetList&)>;
template <class T>
using LoadTypeAssetRequestCallback = Delegate<void(const Host::Ref<T>&)>;
template <class T>
using LoadTypeMultiAssetRequestCallback = Delegate<void(const std::vector<Host::Ref<T>>&)>;

namespace LoadHelp {

enum class LoadAssetRequestState { NotLoad, WaitBundle, Loading, Complete };

/// One asset path. Once its bundle is there, it serves one task a frame. It holds one reference on the bundle.
class LoadAssetRequest : public std::enable_shared_from_this<LoadAssetRequest> {
 public:
  LoadAssetRequest(std::string assetPath, LoadingSets& sets);

  /// As the caller wrote it.
  const std::string& AssetPath() const { return m_assetPath; }
  /// The asset's name in its bundle: the path's last segment, in the caller's letter case.
  std::string LoadPath() const { return LastSegmentOf(m_assetPath); }
  int ReferenceCount() const { return m_referenceCount; }
  LoadAssetRequestState State() const { return m_state; }
  /// The bundle, from its answer until the request gives its reference back.
  LoadAssetItem* LoadItem() const { return m_item; }

  // Each adds a reference to the request. How the bundle opens was chosen when the request started, so `asyncLoad`
  // changes nothing here.
  void AddRequestTask(bool asyncLoad, const AssetType& type, LoadAssetRequestCallback callback);
  void AddRequestAllTask(bool asyncLoad, const AssetType& type, LoadMultiAssetsRequestCallback callback);
  void AddRequestSubTask(bool asyncLoad, const AssetType& type, LoadMultiAssetsRequestCallback callback);

  /// Gives a reference back; true when none is left.
  bool RemoveRef() { return (m_referenceCount = std::max(m_referenceCount - 1, 0)) == 0; }

  /// Drops the waiting tasks, and releases the bundle as soon as it can.
  void Unload();

  void UpdateLoading();
  bool IsActive() const { return m_state == LoadAssetRequestState::Loading; }

 private:
  friend class LoadAssetItem;  // Which starts the request on itself.

  struct AssetRequestTask {
    enum class RequestType { Request, RequestAll, RequestSub };

    RequestType Type;
    Runtime::AssetType AssetType;
    LoadMultiAssetsRequestCallback Callback;
  };

  void AddTask(AssetRequestTask task);
  void OnItemLoaded(LoadAssetItem* item);
  void StartServing();
  void ExcuteSyncRequestTask(const AssetRequestTask& task) const;
  void Dispose();

  const std::string m_assetPath;
  LoadingSets& m_sets;
  LoadAssetRequestState m_state = LoadAssetRequestState::NotLoad;
  LoadAssetItem* m_item = nullptr;
  int m_referenceCount = 0;
  bool m_loadCancel = false;
  std::list<AssetRequestTask> m_waitingTasks;
};

}  // namespace LoadHelp

}  // namespace Tessaroc::AssetBundleManager::Runtime
