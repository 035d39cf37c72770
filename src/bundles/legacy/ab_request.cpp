/*
 * Holds the uses that one path has of its bundle, and takes assets and objects from it. LoadAsset
 * takes a use and hands the item a callback that ends in OnBundleReady or OnBundleFailed. With the
 * bundle there, Load searches it at once, while LoadAsync starts a search whose result Update
 * delivers. InitObj records which request an object came from, so that DeleteObj can return the
 * use.
 */
#include "bundles/legacy/ab_request.h"

#include "core/logging/logger.h"
#include "host/system/console.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

constexpr LazyLogger<"ABItem"> kLog;

struct ObjectCache {
  std::unordered_map<int64_t, ABRequest*> requestsByObjectId;
};

}  // namespace

ABRequest::ABRequest(std::string path, ABItem& abItem, bool isScene, ABRequestCallBack addListHandle)
    : m_path(std::move(path)), m_item(abItem), m_isScene(isScene), m_addListHandle(std::move(addListHandle)) {}

void ABRequest::LoadAsset(ABRequestCallBack req, bool async) {
  // The number ties a callback to its own load, so that a failure answers only that one.
  const int load = ++m_loadsStarted;
  ++m_useCount;
  if (req) m_calls.Set(load, std::move(req));
  m_item.LoadItem([this, load](ABItem* item) { item ? OnBundleReady() : OnBundleFailed(load); }, async, true);
}

void ABRequest::LoadScene(ABRequestCallBack req, bool async, Host::LoadMode mode) {
  m_sceneMode = mode;
  LoadAsset(std::move(req), async);
}

void ABRequest::OnBundleReady() {
  m_isDone = true;
  // One report answers the other waiting calls too, and later reports find none left. A call that
  // returns the last use ends the loop.
  while (m_isDone && m_useCount > 0 && !m_calls.empty()) {
    const ABRequestCallBack call = std::move(m_calls.begin()->second);
    m_calls.erase(m_calls.begin());
    Host::Console::Guard([&] { call(this); });
  }
}

void ABRequest::OnBundleFailed(int load) {
  const ABRequestCallBack call = std::move(m_calls[load]);
  m_calls.Remove(load);
  // The use goes back before the callback runs, which may load again. At a count of 0 there is
  // none to return, and Delete would log an error.
  if (m_useCount > 0) Delete();
  Host::Console::Guard([&] { call(nullptr); });
}

void ABRequest::Delete() {
  // Without uses the request is no longer done, so Load finds nothing until a bundle is reported
  // again.
  if (m_useCount <= 1) m_isDone = false;
  if (m_useCount == 0) {
    kLog->ErrorFormat("ABRequest:无效的删除操作 {0}", m_path);
    return m_item.DeleteUnused();
  }
  --m_useCount;
  // Matches the `true` passed to LoadItem: the direct dependencies get their uses back too.
  m_item.Delete(true);
}

AssetRef ABRequest::Load(const AssetType& type) const {
  // For "ui/icons/star" the name searched for is "star".
  return m_isDone && !m_isScene ? FindAsset(m_item.AB(), LastSegmentOf(m_path), type) : AssetRef();
}

void ABRequest::LoadAsync(ObjectCallBack callback, const AssetType& type) {
  if (!m_item.AB()) return callback({});
  m_addListHandle(this);
  m_asyncRequest = FindLater(
      [bundle = m_item.AB(), name = LastSegmentOf(m_path), type] { return ListOf(FindAsset(bundle, name, type)); });
  m_asyncLoadTasks.push_back(std::move(callback));
}

void ABRequest::Update() {
  if (!IsInFlight() || !m_asyncRequest->IsDone()) return;
  // Taken out first, so that a callback can start the next load.
  const AssetList found = std::exchange(m_asyncRequest, nullptr)->result;
  const AssetRef asset = found.empty() ? AssetRef() : found.front();
  if (!asset) kLog->ErrorFormat("load asset async return a null, Path = {0}", m_path);
  // The list is emptied first, so a callback queued by one of these waits for its own search.
  for (const ObjectCallBack& callback : std::exchange(m_asyncLoadTasks, {})) {
    if (!asset) kLog->ErrorFormat("Async load asset failure , asset path is \"{0}\" .", m_path);
    // Caught for each callback, so that one that throws does not keep the rest from running.
    try {
      callback(asset);
    } catch (const std::exception& error) {
      kLog->FatalFormat("Load asset exception , error message : {0} \n  stackTrace : {1}", error.what(), error);
    }
  }
}

Host::Ref<Host::SceneObject> ABRequest::InitObj(ABRequest& req, const Placement& placement, AssetRef asset) {
  const auto source = (asset ? asset : req.Load(AssetType::Of<Host::Template>())).As<Host::Template>();
  const auto object = source ? source->Instantiate() : nullptr;
  if (!object) return {};
  if (!placement.useDefaultPos) {
    object->SetPosition(placement.pos);
    object->SetRotation(Host::FromEuler(placement.rot));
  }
  Global<ObjectCache>().requestsByObjectId[object->Id()] = &req;
  return object;
}

void ABRequest::DeleteObj(const Host::Ref<Host::SceneObject>& g) {
  if (!g) return;
  g->Destroy();
  // Taking the entry out means that an object returns its use only once. An object that InitObj
  // did not make has no entry and is just destroyed.
  if (const auto entry = Global<ObjectCache>().requestsByObjectId.extract(g->Id())) entry.mapped()->Delete();
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
