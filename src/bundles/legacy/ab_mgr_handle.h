#pragma once

#include "bundles/common/catalogue_reader.h"
#include "bundles/legacy/ab_config_handle.h"

namespace Tessaroc::AssetBundleManager::Runtime {

enum class InitialState {
  UnKnow,
  StartInit,
  LoadResManifest,
  LoadDataManifest,
  LoadingUpdateResMap,
  LoadingFileList,
  BeforeInitialized,
  Initialized,
};

/// The legacy bundle manager. The game adds this component to an object, calls Init, and uses the static operations
/// once that has completed; before, the loads and releases throw NullReferenceError, GetItem finds nothing and ABExist
/// is false. Main thread only.
///
/// Every load takes a use of its path, which Delete returns. A load whose bundle fails takes none.
class ABMgrHandle : public Host::Component {
 public:
  /// Starts up once: a later call only replaces the callbacks, also after a failure.
  static void Init(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError);
  InitialState InitState() const;

  /// The catalogue; null until the start-up has completed.
  static ABConfigHandle* ABConfigOperate();
  static ABItem* GetItem(std::string_view path);
  /// Whether the path has been asked for.
  static bool ABExist(std::string_view path);

  /// The updated copy of a table, with `fileReadable` set, or else the built-in one.
  static std::string GetTableLoadPath(std::string_view tableName, bool& fileReadable, bool lowerName,
                                      std::string_view ext);

  /// Nothing while an asynchronous load of the bundle is in flight.
  static AssetRef Load(const std::string& path);
  static AssetRef Load(const std::string& path, const AssetType& type);
  template <class T>
  static Host::Ref<T> Load(const std::string& path) {
    return Load(path, AssetType::Of<T>()).template As<T>();
  }
  /// Takes `defaultPath`, unless it is empty, when `path` has no bundle.
  template <class T>
  static Host::Ref<T> Load(const std::string& path, const std::string& defaultPath, bool& exist, ABRequest*& request) {
    request = LoadOrDefault(path, defaultPath, exist);
    return request ? request->Load<T>() : nullptr;
  }

  static void LoadAsync(const std::string& path, ObjectCallBack callback) { LoadAsync(path, {}, std::move(callback)); }
  static void LoadAsync(const std::string& path, const AssetType& type, ObjectCallBack callback);
  template <class T>
  static void LoadAsync(const std::string& path, ObjectCallBack callback) {
    LoadAsync(path, AssetType::Of<T>(), std::move(callback));
  }

  static void LoadBundleOnly(const std::string& path);
  static void LoadBundleOnlyAsync(const std::string& path, BundleLoadCompletedCallBack callback);

  /// Load a template and copy it. Deleting the copy returns the use.
  static Host::Ref<Host::SceneObject> LoadAndInit(const std::string& path, const Placement& placement);
  static void LoadAndInit(const std::string& path, const ABObjectCallBack& callback, const Placement& placement);
  static void LoadAndInitAsync(const std::string& path, ABObjectCallBack callback, const Placement& placement);

  /// From the package's built-in resources.
  template <class T>
  static Host::Ref<T> LoadFromResource(const std::string& path) {
    return LoadFromResource(path, AssetType::Of<T>()).template As<T>();
  }

  /// Ignored while the bundle has not arrived.
  static void Delete(const std::string& path);
  static void UnLoadBundle(const std::string& path) { Delete(path); }
  static void Delete(const Host::Ref<Host::SceneObject>& obj) { ABRequest::DeleteObj(obj); }

  /// A scene's path is this folder and its name. Its bundle always loads at once.
  static const std::string& sceneFolderName();
  static void SetSceneFolderName(std::string folder);
  static void LoadScene(const std::string& sceneName, Host::LoadMode mode);
  static SceneOperation LoadSceneAsync(const std::string& sceneName, Host::LoadMode mode);
  static void UnLoadScene(const std::string& sceneName);
  static SceneOperation UnLoadSceneAsync(const std::string& sceneName);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  static ABRequest* LoadOrDefault(const std::string& path, const std::string& defaultPath, bool& exist);
  static AssetRef LoadFromResource(const std::string& path, const AssetType& type);
  void StartReading();

  InitialState m_state = InitialState::UnKnow;
  CatalogueReader m_reader;
};

class ABMgr final : public ABMgrHandle {};

}  // namespace Tessaroc::AssetBundleManager::Runtime
