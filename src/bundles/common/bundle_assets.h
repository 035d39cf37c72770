#pragma once

#include "base/type_name.h"
#include "host/content/bundle.h"
#include "host/scene/asset_files.h"

// Assets and scenes out of open bundles, as both loaders take them.
namespace Tessaroc::AssetBundleManager::Runtime {

using AssetRef = Host::Ref<Host::Asset>;
using AssetList = std::vector<AssetRef>;

/// A class of assets. The default one takes in all.
class AssetType {
 public:
  AssetType() = default;

  template <std::derived_from<Host::Asset> T>
  static AssetType Of() {
    return {typeid(T), [](const AssetRef& asset) { return static_cast<bool>(asset.As<T>()); }};
  }

  bool IsAny() const { return *m_type == typeid(Host::Asset); }
  bool Holds(const AssetRef& asset) const { return asset && (!m_holds || m_holds(asset)); }
  std::string ToString() const { return SimpleTypeName(*m_type); }

 private:
  AssetType(const std::type_info& type, bool (*holds)(const AssetRef&)) : m_type(&type), m_holds(holds) {}

  const std::type_info* m_type = &typeid(Host::Asset);
  bool (*m_holds)(const AssetRef&) = nullptr;
};

/// The type decides between assets whose names differ only in their extensions. A bundle that is gone gives nothing.
AssetRef FindAsset(const Host::Ref<Host::Bundle>& bundle, std::string_view name, const AssetType& type);
AssetList FindAllAssets(const Host::Ref<Host::Bundle>& bundle, const AssetType& type);

/// Polled operations. Each is done at the start of the next frame, whether or not anyone holds it.
using AssetOperation = std::shared_ptr<Host::BundleRequest<AssetList>>;
using SceneOperation = std::shared_ptr<Host::BundleRequest<Host::Ref<Host::Scene>>>;

AssetOperation FindLater(Delegate<AssetList()> find);
inline AssetList ListOf(const AssetRef& asset) { return asset ? AssetList{asset} : AssetList(); }

/// Scenes by name, from whichever open bundle holds them. A scene that is missing or bad is an error entry, and gives
/// nothing.
namespace BundleScenes {

Host::Ref<Host::Scene> Load(const std::string& name, Host::LoadMode mode);
SceneOperation LoadAsync(const std::string& name, Host::LoadMode mode);

/// The earliest loaded scene of that name.
Host::Ref<Host::Scene> Loaded(std::string_view name);
SceneOperation UnloadAsync(Host::Ref<Host::Scene> scene);

}  // namespace BundleScenes

}  // namespace Tessaroc::AssetBundleManager::Runtime
