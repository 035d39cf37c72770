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
  if (std::exchange(entry->loading, true)) return;
  AssetManager::InstantiateAsync(path, [entry](Instance instance) { entry->Complete(instance); });
}

void AssetSingleLoader::AssetLoadData::Complete(Instance instance) {
  result = instance;
  loading = false;
  std::exchange(waiting, {})(instance);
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
