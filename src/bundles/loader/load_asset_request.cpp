/*
 * Queues the tasks for one asset path and serves them from its bundle, one for each update.
 * LoadAssetItem sets it waiting and answers through OnItemLoaded, which puts it among the requests
 * stepped each frame. It turns Complete when the queue is empty and goes back to Loading when a
 * task arrives. Unload ends it by way of Dispose, which gives the bundle's reference back.
 */
#include "bundles/loader/load_asset_request.h"

#include "core/logging/logger.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

using enum LoadAssetRequestState;

constexpr LazyLogger<"LoadAssetRequest"> kLog;

LoadAssetRequest::LoadAssetRequest(std::string assetPath, LoadingSets& sets)
    : m_assetPath(std::move(assetPath)), m_sets(sets) {}

void LoadAssetRequest::AddRequestTask(bool, const AssetType& type, LoadAssetRequestCallback callback) {
  // All three kinds share one callback form that takes a list; a single request passes on the
  // first entry, or an empty reference.
  AddTask({AssetRequestTask::RequestType::Request, type,
           [callback](const AssetList& assets) { callback(assets.empty() ? AssetRef() : assets.front()); }});
}

void LoadAssetRequest::AddRequestAllTask(bool, const AssetType& type, LoadMultiAssetsRequestCallback callback) {
  AddTask({AssetRequestTask::RequestType::RequestAll, type, std::move(callback)});
}

void LoadAssetRequest::AddRequestSubTask(bool, const AssetType& type, LoadMultiAssetsRequestCallback callback) {
  AddTask({AssetRequestTask::RequestType::RequestSub, type, std::move(callback)});
}

void LoadAssetRequest::AddTask(AssetRequestTask task) {
  m_loadCancel = false;
  ++m_referenceCount;
  m_waitingTasks.push_back(std::move(task));
  // While it waits or loads, queueing is enough. A complete request is no longer active and has to
  // be added to the set again.
  if (m_state == Complete) StartServing();
}

void LoadAssetRequest::OnItemLoaded(LoadAssetItem* item) {
  // The state stays at WaitBundle, so the queued tasks go unanswered.
  if (!item) return kLog->ErrorFormat("asset request {0} can't load asset item", m_assetPath);
  m_item = item;
  m_loadCancel ? Dispose() : StartServing();
}

void LoadAssetRequest::StartServing() {
  m_state = Loading;
  m_sets.requests.Add(shared_from_this());
}

void LoadAssetRequest::UpdateLoading() {
  if (!IsActive()) return;
  if (m_loadCancel) return Dispose();
  // Two tasks take three updates: one for each, and a third that finds the queue empty and
  // completes.
  if (m_waitingTasks.empty()) {
    m_state = Complete;
    return;
  }
  // Moved out first, since the callback may call Unload, which clears this list.
  const AssetRequestTask task = std::move(m_waitingTasks.front());
  m_waitingTasks.pop_front();
  ExcuteSyncRequestTask(task);
}

void LoadAssetRequest::ExcuteSyncRequestTask(const AssetRequestTask& task) const {
  const AssetList assets = task.Type == AssetRequestTask::RequestType::RequestAll
                               ? m_item->LoadAllAsset(task.AssetType)
                               : m_item->LoadAssetWithSubAssets(LoadPath(), task.AssetType);
  if (assets.empty()) {
    kLog->WarnFormat(
        task.AssetType.IsAny() ? "request asset {0} failed." : "request asset {0} failed, asset type is {1}",
        m_assetPath, task.AssetType);
  }
  task.Callback(assets);
}

void LoadAssetRequest::Unload() {
  // Only a complete request lets go of its bundle at once. Otherwise the flag does it later, in
  // OnItemLoaded or the next UpdateLoading, so a callback that unloads its own path does not lose
  // the bundle while it runs.
  if (m_state == Complete) return Dispose();
  if (m_state == NotLoad) return;
  m_loadCancel = true;
  m_waitingTasks.clear();
}

void LoadAssetRequest::Dispose() {
  m_state = NotLoad;
  m_loadCancel = false;
  // The pointer is cleared as it is released, so the single reference cannot be given back twice.
  if (m_item) std::exchange(m_item, nullptr)->Release();
}

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
