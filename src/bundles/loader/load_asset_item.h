#pragma once

#include <list>

#include "bundles/common/bundle_assets.h"
#include "bundles/common/res_manifest.h"
#include "bundles/loader/loading_sets.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

BOOST_DEFINE_ENUM_CLASS(LoadAssetItemState, NotLoad, WaitDepend, Loading, Complete, Failed)

/// Gets null when the bundle has failed.
using LoadAssetItemCallback = Delegate<void(LoadAssetItem*)>;

/// One bundle of the catalogue. It loads after its dependencies, from the updated copy or else the built-in one, and
/// stays while anyone holds a reference. Once it has failed it stays failed.
class LoadAssetItem {
 public:
  enum class LoadMethod { Sync, Async, MWR };

  /// `table` and `sets` outlive it.
  LoadAssetItem(const ABTableItem& table, LoadingSets& sets) : m_table(table), m_sets(sets) {}

  const ABTableItem& Table() const { return m_table; }
  const std::string& ItemName() const { return m_table.Name; }
  LoadAssetItemState State() const { return m_state; }
  int ReferenceCount() const { return m_referenceCount; }
  const std::string& LoadPath() const { return m_loadPath; }
  Host::Ref<Host::Bundle> MorvaAssetBundle() const { return m_bundle.get(); }
  /// The open under way, while the item is Loading asynchronously.
  const std::shared_ptr<Host::BundleRequest<std::unique_ptr<Host::Bundle>>>& CreateRequest() const {
    return m_createRequest;
  }

  /// Takes a reference, and calls `task` once the bundle is there, which may be at once. The task that starts the load
  /// chooses its method.
  void AddTask(LoadAssetItemCallback task, bool asyncLoad);
  /// Sets the request waiting for this bundle, with a reference on it, until the bundle answers it.
  void StartRequest(LoadAssetRequest& request, bool asyncLoad);
  void StartRequestScene(LoadSceneRequest& request, bool asyncLoad);

  /// Gives a reference back, and unloads after the last.
  void Release();
  /// Gives a reference back, and nothing more. Returns how many are left.
  int RemoveRef() { return m_referenceCount = std::max(m_referenceCount - 1, 0); }

  /// Whatever the references. A load under way ends unanswered, unless another task comes first.
  void UnLoad();
  void CancelTask() { m_tasks.clear(); }

  void UpdateLoading();
  bool IsActive() const { return m_state == LoadAssetItemState::Loading; }

  // Unless the bundle is loaded, these log an error and give nothing. No asset has sub-assets.
  AssetRef LoadAsset(std::string_view name, const AssetType& type = {}) const;
  AssetList LoadAllAsset(const AssetType& type = {}) const;
  AssetList LoadAssetWithSubAssets(std::string_view name, const AssetType& type = {}) const;
  AssetOperation LoadAssetAsync(std::string name, const AssetType& type = {}) const;
  AssetOperation LoadAllAssetAsync(const AssetType& type = {}) const;
  AssetOperation LoadAssetWithSubAssetsAsync(std::string name, const AssetType& type = {}) const;

  std::vector<LoadAssetItem*> DependencyItems;
  /// The files to open it from, best first: filled at the first load, and kept while the table lives.
  std::vector<std::string> AvailablePaths;

 private:
  void OnDependItemLoaded();
  void StartLoad();
  void OnLoadEnded(std::unique_ptr<Host::Bundle> bundle);
  void Fail();
  void ClearTask();
  void Dispose();
  bool CanServe() const;

  const ABTableItem& m_table;
  LoadingSets& m_sets;
  LoadAssetItemState m_state = LoadAssetItemState::NotLoad;
  LoadMethod m_method = LoadMethod::Sync;
  int m_referenceCount = 0;
  bool m_loadCancel = false;
  size_t m_dependLoadCount = 0;
  std::list<LoadAssetItemCallback> m_tasks;
  std::string m_loadPath;  // Kept after an unload, so that a reload starts from the copy that last opened.
  size_t m_idxPath = 0;
  std::shared_ptr<Host::BundleRequest<std::unique_ptr<Host::Bundle>>> m_createRequest;
  std::unique_ptr<Host::Bundle> m_bundle;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
