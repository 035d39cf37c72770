/*
 * Starts loads through AssetManager with a callback that records each result in a shared Loads,
 * which OnPoolRelease later empties and releases.
 */
#include "shell/assets/asset_loader.h"

namespace Framework::Resource::AssetManager {

AssetLoader::Loads::Loads() {
  // This is only reserved room; the lists grow beyond it.
  constexpr size_t kUsualCount = 14;
  objects.reserve(kUsualCount);
  assets.reserve(kUsualCount);
}

void AssetLoader::AsyncInstantiate(const std::string& path, Callback<Host::SceneObject> callback) {
  AssetManager::InstantiateAsync(path, Recording(std::move(callback), &Loads::objects, &AssetManager::ReleaseInstance));
}

void AssetLoader::AsyncInstantiate(const AssetReference& reference, Callback<Host::SceneObject> callback) {
  AsyncInstantiate(reference.address, std::move(callback));
}

// Only the contents of m_loads are swapped. The shared object stays the same, so loads still on
// their way find it through their weak pointer.
void AssetLoader::OnPoolRelease() {
  // Taken out first, since a release may run code that loads through this loader again.
  const Loads loads = std::exchange(*m_loads, {});
  std::ranges::for_each(loads.objects, &AssetManager::ReleaseInstance);
  std::ranges::for_each(loads.assets, &AssetManager::ReleaseAsset);
}

}  // namespace Framework::Resource::AssetManager
