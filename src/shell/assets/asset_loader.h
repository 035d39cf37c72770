#pragma once

#include <memory>
#include <vector>

#include "core/pools/object_pool.h"
#include "shell/assets/asset_manager.h"

namespace Framework::Resource::AssetManager {

/// Keeps what it loads, and releases it all when it goes back to its pool. A load that answers after that is kept for
/// the next time; one that answers after the loader was destroyed is released once its callback has run.
class AssetLoader final : public MorvaPooler::Scripts::IPoolable {
 public:
  void AsyncInstantiate(const std::string& path, Callback<Host::SceneObject> callback = {});
  void AsyncInstantiate(const AssetReference& reference, Callback<Host::SceneObject> callback = {});

  template <class T>
  void AsyncLoadAsset(const std::string& path, Callback<T> callback = {}) {
    AssetManager::LoadAssetAsync<T>(path, Recording(std::move(callback), &Loads::assets, &AssetManager::ReleaseAsset));
  }
  template <class T>
  void AsyncLoadAsset(const AssetReference& reference, Callback<T> callback = {}) {
    AsyncLoadAsset<T>(reference.address, std::move(callback));
  }

  void OnPoolCreate() override {}
  void OnPoolGet() override {}
  void OnPoolRelease() override;
  void OnPoolReuse() override {}

 private:
  /// What was loaded since the loader last went back.
  struct Loads {
    Loads();

    std::vector<Host::Ref<Host::SceneObject>> objects;
    std::vector<Host::Ref<Host::Asset>> assets;
  };

  template <class T, class List, class Release>
  Callback<T> Recording(Callback<T> callback, List Loads::*list, Release release) const {
    return [=, loads = std::weak_ptr(m_loads)](Host::Ref<T> loaded) {
      Host::Console::Guard([&] { callback(loaded); });
      if (const std::shared_ptr<Loads> current = loads.lock()) return ((*current).*list).push_back(loaded);
      if (loaded) release(loaded);
    };
  }

  /// Shared only with the recording steps of loads still on their way, which outlive the loader.
  const std::shared_ptr<Loads> m_loads = std::make_shared<Loads>();
};

}  // namespace Framework::Resource::AssetManager
