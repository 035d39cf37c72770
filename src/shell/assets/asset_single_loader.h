#pragma once

#include <memory>
#include <unordered_map>

#include "shell/assets/asset_manager.h"

namespace Framework::Resource::AssetManager {

/// Keeps at most one instance for each address. Everyone who asks while it is on its way gets that same one.
class AssetSingleLoader {
 public:
  /// With room for `count` addresses.
  static std::unique_ptr<AssetSingleLoader> GetAssetSingleLoader(size_t count);

  /// Answers at once when the instance is there. After a failure, the next request tries again. The instance counts
  /// as there only once every callback that waited for it has run.
  void AsyncInstantiate(const std::string& path, Callback<Host::SceneObject> callback);

  void Release(const std::string& path);

  /// An instance that is still on its way goes to those who asked for it, and is theirs.
  void ReleaseAll();

 private:
  struct AssetLoadData : std::enable_shared_from_this<AssetLoadData> {
    void Start(const std::string& path);
    void Complete(const std::string& path, Host::Ref<Host::SceneObject> instance);

    Tessaroc::Event<void(Host::Ref<Host::SceneObject>)> waiting;
    Host::Ref<Host::SceneObject> result;
    bool loading = false;
  };

  AssetSingleLoader() = default;

  std::unordered_map<std::string, std::shared_ptr<AssetLoadData>> m_loadMap;
};

}  // namespace Framework::Resource::AssetManager
