/*
 * Carries out the static loads and releases through the request that the catalogue keeps for a
 * path. A synchronous load asks for the bundle and searches it within the call, while an
 * asynchronous one waits for the bundle and then for the asset. Scenes take the same way under
 * their folder's path, with BundleScenes loading the scene itself.
 */
#include "base/text.h"
#include "bundles/legacy/ab_mgr_handle.h"
#include "host/scene/built_in_resources.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

constexpr LazyLogger<"ABMgrHandle"> kLog;

ABConfigHandle& Catalogue() {
  if (ABConfigHandle* catalogue = ABMgrHandle::ABConfigOperate()) return *catalogue;
  throw NullReferenceError("ABMgrHandle has not completed its start-up");
}

// Null means that the catalogue has no bundle for the path. When the file cannot be opened the
// request is still returned, with the use of this load already given back.
ABRequest* LoadAB(const std::string& path) {
  ABRequest* request = Catalogue().GetRequest(path, false);
  if (request) request->LoadAsset({}, false);
  return request;
}

// The handler gets null both for a path without a bundle and for a bundle that fails to load.
void LoadABAsync(const std::string& path, const ABRequestCallBack& handler) {
  if (ABRequest* request = Catalogue().GetRequest(path, false)) {
    return request->LoadAsset(handler, true);
  }
  kLog->ErrorFormat("get ABRequest fail, path = {0}", path);
  handler(nullptr);
}

// With the folder "abscene", the scene "Town" gives "abscene/town".
std::string ScenePathOf(const std::string& sceneName) {
  return ToLower(ABMgrHandle::sceneFolderName() + "/" + sceneName);
}

// A scene without a bundle is only logged here, and the callers still go on to load the scene.
void LoadSceneBundle(const std::string& sceneName, Host::LoadMode mode) {
  const std::string path = ScenePathOf(sceneName);
  if (ABRequest* request = Catalogue().GetRequest(path, true)) {
    return request->LoadScene({}, false, mode);
  }
  kLog->ErrorFormat("loadSceneBase failure ! scenePath : \"{0}\" .", path);
}

// Builds the same path as the load did, and so reaches the cached request that holds the use.
void ReleaseSceneBundle(const std::string& sceneName) {
  const std::string path = ScenePathOf(sceneName);
  if (ABRequest* request = Catalogue().GetRequest(path, false)) return request->Delete();
  kLog->ErrorFormat("unLoadSceneBase failure ! scenePath : \"{0}\" .", path);
}

}  // namespace

AssetRef ABMgrHandle::Load(const std::string& path) {
  if (const ABRequest* request = LoadAB(path)) return request->MainAsset();
  kLog->ErrorFormat("Load asset failure , path : \"{0}\" .", path);
  return {};
}

AssetRef ABMgrHandle::Load(const std::string& path, const AssetType& type) {
  if (const ABRequest* request = LoadAB(path)) return request->Load(type);
  kLog->ErrorFormat("Load asset failure , path : \"{0}\" , asset type : \"{1}\" .", path, type);
  return {};
}

// `exist` speaks of `path` alone: it is false when the default stands in, although a request is
// returned. The use is then one of `defaultPath`, so that is the path to pass to Delete.
ABRequest* ABMgrHandle::LoadOrDefault(const std::string& path, const std::string& defaultPath, bool& exist) {
  ABRequest* request = LoadAB(path);
  exist = request != nullptr;
  if (!request && !defaultPath.empty()) request = LoadAB(defaultPath);
  if (!request) kLog->Error(path);
  return request;
}

// An asset missing from a loaded bundle also gives the callback an empty result, but the use stays
// taken until Delete.
void ABMgrHandle::LoadAsync(const std::string& path, const AssetType& type, ObjectCallBack callback) {
  LoadABAsync(path,
              [type, callback](ABRequest* request) { request ? request->LoadAsync(callback, type) : callback({}); });
}

void ABMgrHandle::LoadBundleOnly(const std::string& path) {
  // Covers only a path without a bundle; the item itself logs a file that fails to open.
  if (!LoadAB(path)) kLog->ErrorFormat("Load asset bundle failure , path : \"{0}\" .", path);
}

void ABMgrHandle::LoadBundleOnlyAsync(const std::string& path, BundleLoadCompletedCallBack callback) {
  // True means that the bundle has arrived, not merely that the catalogue lists it.
  LoadABAsync(path, [callback](ABRequest* request) { callback(request != nullptr); });
}

Host::Ref<Host::SceneObject> ABMgrHandle::LoadAndInit(const std::string& path, const Placement& placement) {
  if (ABRequest* request = LoadAB(path)) return ABRequest::InitObj(*request, placement);
  kLog->DebugFormat("LoadAndInit gameobject failure ! Path : \"{0}\" .", path);
  return {};
}

void ABMgrHandle::LoadAndInit(const std::string& path, const ABObjectCallBack& callback, const Placement& placement) {
  if (ABRequest* request = LoadAB(path)) return request->LoadABObject(callback, placement);
  kLog->DebugFormat("LoadAndInit failure ! Path : \"{0}\" .", path);
  callback({});
}

void ABMgrHandle::LoadAndInitAsync(const std::string& path, ABObjectCallBack callback, const Placement& placement) {
  LoadABAsync(path, [callback, placement](ABRequest* request) {
    if (!request) return callback({});
    // The captured request stays valid because the catalogue never drops one. Handing the asset to
    // InitObj spares it a second search.
    request->LoadAsync(
        [=](const AssetRef& asset) { callback(asset ? ABRequest::InitObj(*request, placement, asset) : nullptr); }, {});
  });
}

AssetRef ABMgrHandle::LoadFromResource(const std::string& path, const AssetType& type) {
  // An asset of another type counts as not found.
  if (const AssetRef asset = Host::BuiltInResources::Find(path); type.Holds(asset)) return asset;
  kLog->ErrorFormat("ABMgrHandle Load Fail: {0}", path);
  return {};
}

void ABMgrHandle::Delete(const std::string& path) {
  // Looks only among requests already made, so deleting a path never asked for creates none.
  ABRequest* request = Catalogue().GetRequestFormLoaded(path);
  if (request && request->IsDone()) request->Delete();
}

void ABMgrHandle::LoadScene(const std::string& sceneName, Host::LoadMode mode) {
  LoadSceneBundle(sceneName, mode);
  BundleScenes::Load(sceneName, mode);
}

SceneOperation ABMgrHandle::LoadSceneAsync(const std::string& sceneName, Host::LoadMode mode) {
  // The bundle is loaded synchronously even here; only the scene itself is loaded asynchronously.
  LoadSceneBundle(sceneName, mode);
  return BundleScenes::LoadAsync(sceneName, mode);
}

void ABMgrHandle::UnLoadScene(const std::string& sceneName) {
  // The use is returned even if no scene of that name is loaded.
  ReleaseSceneBundle(sceneName);
  if (const auto scene = BundleScenes::Loaded(sceneName)) Host::Scenes::Unload(scene);
}

SceneOperation ABMgrHandle::UnLoadSceneAsync(const std::string& sceneName) {
  ReleaseSceneBundle(sceneName);
  return BundleScenes::UnloadAsync(BundleScenes::Loaded(sceneName));
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
