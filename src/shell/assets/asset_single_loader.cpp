#include "shell/assets/asset_single_loader.h"

#include "core/logging/xlog.h"

namespace Framework::Resource::AssetManager {

using Instance = Host::Ref<Host::SceneObject>;

std::unique_ptr<AssetSingleLoader> AssetSingleLoader::GetAssetSingleLoader(size_t count) {
  std::unique_ptr<AssetSingleLoader> loader(new AssetSingleLoader());
  loader->m_loadMap.reserve(count);
  return loader;
}

void AssetSingleLoader::AsyncInstantiate(const std::string& path, Callback<Host::SceneObject> callback) {
  std::shared_ptr<AssetLoadData>& entry = m_loadMap[path];
  if (!entry) entry = std::make_shared<AssetLoadData>();
  if (entry->result) return callback(entry->result);
  entry->waiting.Add(std::move(callback));
  if (!entry->loading) entry->Start(path);
}

void AssetSingleLoader::AssetLoadData::Start(const std::string& path) {
  loading = true;
  AssetManager::InstantiateAsync(
      path, [entry = shared_from_this(), path](Instance instance) { entry->Complete(path, instance); });
}

// The instance is recorded only after the callbacks, so that one which releases the address cannot destroy what the
// later ones receive. A request made from inside them waits for this instance too; after a failure it starts anew.
void AssetSingleLoader::AssetLoadData::Complete(const std::string& path, Instance instance) {
  std::exchange(waiting, {})(instance);
  if (instance) {
    while (!waiting.Empty()) std::exchange(waiting, {})(instance);
    result = instance;
  }
  loading = false;
  if (!waiting.Empty()) Start(path);
}

void AssetSingleLoader::Release(const std::string& path) {
  const auto found = m_loadMap.find(path);
  if (found == m_loadMap.end()) return;
  if (!found->second->result) return Debug::XLog::Info("[AssetManager]:Need Release path:" + path + " is not Exist");
  AssetManager::ReleaseInstance(std::exchange(found->second->result, {}));
}

void AssetSingleLoader::ReleaseAll() {
  for (const auto& [path, entry] : std::exchange(m_loadMap, {})) {
    if (entry->result) AssetManager::ReleaseInstance(entry->result);
  }
}

}  // namespace Framework::Resource::AssetManager
