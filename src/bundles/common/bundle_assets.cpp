/*
 * Finds assets and scenes in open bundles by name and type, and keeps a list of the scenes it
 * opened. Load and LoadAsync both look up the scene asset at once and build it through Open, the
 * latter one frame later. Open adds to the list, and Loaded searches it from the oldest scene on.
 * A failed lookup or build ends as a null reference, not as an exception.
 */
#include "bundles/common/bundle_assets.h"

#include <filesystem>

#include "base/format.h"
#include "base/text.h"
#include "host/system/console.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

struct LoadedScenes {
  std::vector<Host::Ref<Host::Scene>> earliestFirst;
};

Host::Ref<Host::SceneAsset> FindScene(const std::string& name) {
  const auto scene =
      Host::Bundle::LoadFromAny(name.ends_with(".morva") ? name : name + ".morva").As<Host::SceneAsset>();
  if (!scene) Host::Console::Error(Format("no open bundle holds the scene \"{0}\"", name));
  return scene;
}

// Guard turns a failing build into a null scene. That null is pushed like any other and swept out
// at once, together with older entries whose scenes are gone.
Host::Ref<Host::Scene> Open(const Host::Ref<Host::SceneAsset>& asset, Host::LoadMode mode) {
  Host::Ref<Host::Scene> scene;
  if (asset) Host::Console::Guard([&] { scene = Host::Scenes::Load(asset->Build(), mode); });
  auto& loaded = Global<LoadedScenes>().earliestFirst;
  loaded.push_back(scene);
  std::erase_if(loaded, std::logical_not());
  return scene;
}

}  // namespace

AssetRef FindAsset(const Host::Ref<Host::Bundle>& bundle, std::string_view name, const AssetType& type) {
  if (!bundle) return {};
  const AssetRef first = bundle->Load(name);
  // A name unknown to the bundle ends the search here. The scan below is only for a name that was
  // found with the wrong type.
  if (!first || type.Holds(first)) return first;
  for (const std::string& path : bundle->AssetPaths()) {
    // Compares without folder or extension: if "icon" first gave ui/icon.png, ui/icon.mat is tried
    // too. A name given with its extension matches no such stem, so it gets nothing of another
    // type.
    if (!EqualsIgnoringCase(std::filesystem::path(path).stem().native(), name)) continue;
    if (const AssetRef other = bundle->Load(path); type.Holds(other)) return other;
  }
  return {};
}

AssetList FindAllAssets(const Host::Ref<Host::Bundle>& bundle, const AssetType& type) {
  AssetList assets = bundle ? bundle->LoadAll() : AssetList();
  std::erase_if(assets, [&](const AssetRef& asset) { return !type.Holds(asset); });
  return assets;
}

AssetOperation FindLater(Delegate<AssetList()> find) { return Host::RunNextFrame(std::move(find)); }

Host::Ref<Host::Scene> BundleScenes::Load(const std::string& name, Host::LoadMode mode) {
  return Open(FindScene(name), mode);
}

SceneOperation BundleScenes::LoadAsync(const std::string& name, Host::LoadMode mode) {
  const auto asset = FindScene(name);
  // The bundle must be open now, not just next frame. A missing scene gives a null operation,
  // which callers have to test before polling.
  return asset ? Host::RunNextFrame([asset, mode] { return Open(asset, mode); }) : nullptr;
}

Host::Ref<Host::Scene> BundleScenes::Loaded(std::string_view name) {
  for (const auto& scene : Global<LoadedScenes>().earliestFirst) {
    // Entries can have become null since the last Open, which is when the list is swept.
    if (scene && EqualsIgnoringCase(scene->Name(), name)) return scene;
  }
  return {};
}

SceneOperation BundleScenes::UnloadAsync(Host::Ref<Host::Scene> scene) {
  return Host::RunNextFrame([scene] {
    // Tested when the operation runs, since the scene may have gone in the meantime.
    if (scene) Host::Scenes::Unload(scene);
    return scene;
  });
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
