/*
 * Puts a static front over LoadHelper, which does the loading. Initialize makes a keeper component
 * that outlives scene changes and starts reading the catalogue; the keeper's update then drives
 * that reading and the loads frame by frame. Loads and unloads check the initialized flag and pass
 * their arguments on. Dispose clears the flag, unloads and destroys the keeper, after which
 * Initialize may run again.
 */
#include "bundles/loader/asset_bundle_manager.h"

#include "bundles/loader/load_helper.h"
#include "core/logging/logger.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

using LoadHelp::LoadHelper;

constexpr LazyLogger<"AssetBundleManager"> kLog;

// The keeper is set as soon as Initialize is called, the flag only once the start-up succeeds; in
// between, loads still throw.
struct Facade {
  bool initialized = false;
  Host::Ref<AssetBundleManager> keeper;
};

void CheckInitialized(std::string_view signature) {
  if (AssetBundleManager::IsInitialize()) return;
  throw NullReferenceError(
      Format("Your want to use \"AssetBuildManager\" that not initialized ! Call method :  \"{0}\" .", signature));
}

}  // namespace

bool AssetBundleManager::IsInitialize() { return Global<Facade>().initialized; }

void AssetBundleManager::Initialize(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError) {
  if (IsInitialize()) return kLog->Error("AssetBundleManager is initialized!");
  // A keeper left by a failed start is used again: a second one would step LoadHelper twice a
  // frame.
  if (auto& keeper = Global<Facade>().keeper; !keeper) {
    keeper = Host::SceneObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
    keeper->Owner().KeepAcrossScenes();
  }
  LoadHelper::Init(
      [onInitCompleted] {
        // Set before the caller's callback, so that a Load made inside it passes CheckInitialized.
        Global<Facade>().initialized = true;
        kLog->Info("AssetBundleManager initialize completed !");
        onInitCompleted();
      },
      [onInitError](ResourceLoadInitError error) {
        kLog->ErrorFormat("AssetBundleManager initialize fail! Error : {0} .", error);
        onInitError(error);
      });
}

void AssetBundleManager::Dispose() {
  // Emptied before the unloading, so that IsInitialize is false from here on and a later
  // Initialize makes its own keeper.
  const Facade was = std::exchange(Global<Facade>(), {});
  LoadHelper::Dispose();
  if (!was.keeper) return;
  // Its successor may be made in this very frame.
  was.keeper->SetEnabled(false);
  was.keeper->Owner().Destroy();
}

void AssetBundleManager::Load(const std::string& path, bool asyncLoad, LoadAssetRequestCallback callback) {
  CheckInitialized("Load(string path, bool asyncLoad, LoadAssetRequestCallback callback)");
  LoadHelper::Load(path, asyncLoad, {}, std::move(callback));
}

void AssetBundleManager::Load(const std::string& path, bool asyncLoad, const AssetType& type,
                              LoadAssetRequestCallback callback) {
  CheckInitialized("Load(string path, bool asyncLoad, System.Type type, LoadAssetRequestCallback callback)");
  LoadHelper::Load(path, asyncLoad, type, std::move(callback));
}

void AssetBundleManager::LoadAll(const std::string& path, bool asyncLoad, LoadMultiAssetsRequestCallback callback) {
  CheckInitialized("LoadAll(string path, bool asyncLoad, LoadMultiAssetsRequestCallback callback)");
  LoadHelper::LoadAll(path, asyncLoad, std::move(callback));
}

void AssetBundleManager::UnLoad(const std::string& path) {
  CheckInitialized("UnLoad(string path)");
  LoadHelper::Unload(path);
}

void AssetBundleManager::LoadScene(const std::string& path, bool asyncLoad, Host::LoadMode mode, Action callback) {
  CheckInitialized("LoadScene(string path, bool asyncLoad, LoadSceneMode mode, Action callback)");
  LoadHelper::LoadScene(path, asyncLoad, mode, std::move(callback));
}

void AssetBundleManager::UnLoadScene(const std::string& path) {
  CheckInitialized("UnLoadScene(string path)");
  LoadHelper::UnLoadScene(path);
}

// Does not look at the initialized flag, because the reader that completes the start-up is itself
// stepped from here.
void AssetBundleManager::OnUpdate() { LoadHelper::Update(); }

}  // namespace Tessaroc::AssetBundleManager::Runtime
