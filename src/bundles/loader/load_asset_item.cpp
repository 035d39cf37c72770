/*
 * Takes one bundle from its first task to its unload. AddTask counts a reference, queues the task
 * and, from NotLoad, first asks the dependencies and then opens the file, at once or through the
 * loading set that is stepped each frame. OnLoadEnded tries the next path after a failure, and
 * ClearTask answers the queue once the state is Complete or Failed. Giving back the last reference
 * disposes of the bundle, or marks a load under way to be disposed of when it ends.
 */
#include "bundles/loader/load_asset_item.h"

#include "bundles/loader/load_helper.h"
#include "bundles/loader/load_scene_request.h"
#include "core/logging/logger.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

using enum LoadAssetItemState;

constexpr LazyLogger<"LoadAssetItem"> kLog;

// A failed bundle answers null at once and takes no reference. A complete one answers inside this
// call, while one that waits or loads just keeps the task queued.
void LoadAssetItem::AddTask(LoadAssetItemCallback task, bool asyncLoad) {
  if (m_sets.disposed) return;
  if (m_state == Failed) {
    task(nullptr);
    return kLog->ErrorFormat("try request a load failed asset bundle {0}", m_loadPath);
  }
  // Revives a load that UnLoad has marked for cancelling: it then ends with answers instead of
  // Dispose.
  m_loadCancel = false;
  ++m_referenceCount;
  m_tasks.push_back(std::move(task));
  if (m_state != NotLoad) return ClearTask();

  m_method = asyncLoad ? LoadMethod::Async : LoadMethod::Sync;
  if (DependencyItems.empty()) return StartLoad();
  // State and counter are set before the loop, because a dependency that is already loaded answers
  // inside AddTask, and the last such answer starts this load from within the loop.
  m_state = WaitDepend;
  m_dependLoadCount = 0;
  for (LoadAssetItem* dependency : DependencyItems) {
    dependency->AddTask([this](LoadAssetItem*) { OnDependItemLoaded(); }, asyncLoad);
  }
}

// Each task holds its request strongly: a cancelled request is in no cache, yet must give its reference back.
void LoadAssetItem::StartRequest(LoadAssetRequest& request, bool asyncLoad) {
  // Must come before AddTask, which may answer at once and move the request on to Loading; set
  // afterwards, it would put the request back to waiting.
  request.m_state = LoadAssetRequestState::WaitBundle;
  AddTask([held = request.shared_from_this()](LoadAssetItem* loaded) { held->OnItemLoaded(loaded); }, asyncLoad);
}

void LoadAssetItem::StartRequestScene(LoadSceneRequest& request, bool asyncLoad) {
  request.m_state = LoadSceneRequest::RequestState::WaitBundle;
  AddTask([held = request.shared_from_this()](LoadAssetItem* loaded) { held->OnItemLoaded(loaded); }, asyncLoad);
}

// A dependency that failed counts as answered.
void LoadAssetItem::OnDependItemLoaded() {
  // With two dependencies the first answer makes the count 1 and returns, the second makes it 2
  // and goes on. A cancelled load waits for them all too, since Dispose releases each one.
  if (++m_dependLoadCount != DependencyItems.size()) return;
  m_loadCancel ? Dispose() : StartLoad();
}

// Path and index both survive an unload. If the updated copy at index 0 failed and the built-in
// one at 1 opened, a reload begins at 1.
void LoadAssetItem::StartLoad() {
  if (AvailablePaths.empty()) {
    LoadHelper::GetAvailablePaths(*this);
    m_idxPath = 0;
  }
  if (m_loadPath.empty()) m_loadPath = AvailablePaths.at(m_idxPath);
  kLog->DebugFormat("Start Load Item {0} at path {1}", ItemName(), m_loadPath);
  if (m_method == LoadMethod::Sync) return OnLoadEnded(Host::Bundle::Open(m_loadPath));
  m_createRequest = Host::Bundle::OpenAsync(m_loadPath);
  m_state = Loading;
  m_sets.items.Add(this);
}

void LoadAssetItem::UpdateLoading() {
  // The member is emptied before OnLoadEnded runs, since that may start opening the next path and
  // store a new request there.
  if (IsActive() && m_createRequest->IsDone()) OnLoadEnded(std::move(std::exchange(m_createRequest, nullptr)->result));
}

void LoadAssetItem::OnLoadEnded(std::unique_ptr<Host::Bundle> bundle) {
  if (bundle) {
    m_bundle = std::move(bundle);
    m_state = Complete;
    return m_loadCancel ? Dispose() : ClearTask();
  }
  kLog->WarnFormat("Failed to load asset bundle:{0} from {1}", ItemName(), m_loadPath);
  // With two paths, the first failure moves the index to 1 and tries again by the same method; the
  // second makes it 2 and fails the item for good.
  if (++m_idxPath >= AvailablePaths.size()) return Fail();
  m_loadPath = AvailablePaths[m_idxPath];
  StartLoad();
}

void LoadAssetItem::Fail() {
  m_state = Failed;
  kLog->ErrorFormat("load asset bundle:{0} failed", ItemName());
  ClearTask();
}

void LoadAssetItem::ClearTask() {
  // A task may unload the bundle and start it loading again; what is queued then waits for that.
  while (!m_tasks.empty() && (m_state == Complete || m_state == Failed)) {
    // Taken off the queue before it runs, because the task may call AddTask, which enters this
    // loop again, or unload the bundle, which clears the list.
    const LoadAssetItemCallback task = std::move(m_tasks.front());
    m_tasks.pop_front();
    task(m_state == Complete ? this : nullptr);
  }
}

void LoadAssetItem::Release() {
  if (RemoveRef() == 0) UnLoad();
}

// A load under way is only marked here; OnDependItemLoaded or OnLoadEnded disposes of it later.
// NotLoad and Failed have nothing to unload.
void LoadAssetItem::UnLoad() {
  if (m_state == WaitDepend || m_state == Loading) m_loadCancel = true;
  if (m_state == Complete) Dispose();
}

void LoadAssetItem::Dispose() {
  if (m_bundle) kLog->DebugFormat("Unload Item {0}", ItemName());
  m_state = NotLoad;
  m_loadCancel = false;
  m_tasks.clear();
  m_bundle.reset();
  // Gives back the one reference that AddTask took on each dependency, which may in turn unload
  // those no one else holds.
  for (LoadAssetItem* dependency : DependencyItems) dependency->Release();
}

bool LoadAssetItem::CanServe() const {
  if (m_state == Complete) return true;
  kLog->ErrorFormat("can't load asset before it's bundle load completed. bundle {0} load state:{1}", ItemName(),
                    m_state);
  return false;
}

AssetRef LoadAssetItem::LoadAsset(std::string_view name, const AssetType& type) const {
  return CanServe() ? FindAsset(MorvaAssetBundle(), name, type) : AssetRef();
}

AssetList LoadAssetItem::LoadAllAsset(const AssetType& type) const {
  return CanServe() ? FindAllAssets(MorvaAssetBundle(), type) : AssetList();
}

AssetList LoadAssetItem::LoadAssetWithSubAssets(std::string_view name, const AssetType& type) const {
  return ListOf(LoadAsset(name, type));
}

AssetOperation LoadAssetItem::LoadAssetAsync(std::string name, const AssetType& type) const {
  if (!CanServe()) return nullptr;
  // The search gets its own copies of the name and type, as it may run after this call has
  // returned.
  return FindLater([bundle = MorvaAssetBundle(), name, type] { return ListOf(FindAsset(bundle, name, type)); });
}

AssetOperation LoadAssetItem::LoadAllAssetAsync(const AssetType& type) const {
  if (!CanServe()) return nullptr;
  return FindLater([bundle = MorvaAssetBundle(), type] { return FindAllAssets(bundle, type); });
}

AssetOperation LoadAssetItem::LoadAssetWithSubAssetsAsync(std::string name, const AssetType& type) const {
  return LoadAssetAsync(std::move(name), type);
}

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
