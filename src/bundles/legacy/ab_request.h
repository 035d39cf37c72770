#pragma once

#include "base/ordered_map.h"
#include "bundles/legacy/ab_item.h"

namespace Tessaroc::AssetBundleManager::Runtime {

class ABRequest;

// Each gets nothing, or false, after a failure.
using ABRequestCallBack = Delegate<void(ABRequest*)>;
using ObjectCallBack = Delegate<void(const AssetRef&)>;
using ABObjectCallBack = Delegate<void(const Host::Ref<Host::SceneObject>&)>;
using BundleLoadCompletedCallBack = Delegate<void(bool success)>;

/// Where a new object goes.
struct Placement {
  Host::Vec3 pos{0};
  Host::Vec3 rot{0};           ///< Euler degrees.
  bool useDefaultPos = false;  ///< The template's own place instead.
};

class ABObject {};

/// One path of the legacy manager, with its count of uses. It lives as long as the application.
class ABRequest {
 public:
  /// `addListHandle` has the request updated every frame while an asset is in flight.
  ABRequest(std::string path, ABItem& abItem, bool isScene, ABRequestCallBack addListHandle);

  const std::string& Path() const { return m_path; }
  ABItem& ABHandle() const { return m_item; }
  bool IsScene() const { return m_isScene; }
  Host::LoadMode LoadSceneMode() const { return m_sceneMode; }
  int UseCount() const { return m_useCount; }
  /// The bundle has arrived since the last use was returned.
  bool IsDone() const { return m_isDone; }
  bool IsInFlight() const { return m_asyncRequest != nullptr; }

  /// Takes a use and loads the bundle. A load that fails returns its use.
  void LoadAsset(ABRequestCallBack req, bool async);
  void LoadScene(ABRequestCallBack req, bool async, Host::LoadMode mode);
  void AddUseCount() { ++m_useCount; }
  void Delete();

  /// Nothing for a scene, and until IsDone.
  AssetRef Load(const AssetType& type) const;
  AssetRef MainAsset() const { return Load({}); }
  template <class T>
  Host::Ref<T> Load() const {
    return Load(AssetType::Of<T>()).template As<T>();
  }

  /// Replaces a load in flight, whose callbacks then get this one's asset. Without the bundle it answers at once.
  void LoadAsync(ObjectCallBack callback, const AssetType& type);
  void Update();

  void LoadABObject(const ABObjectCallBack& callback, const Placement& placement) {
    callback(InitObj(*this, placement));
  }

  /// Copies `asset`, or else the request's own. Nothing unless that is a template.
  static Host::Ref<Host::SceneObject> InitObj(ABRequest& req, const Placement& placement, AssetRef asset = {});

  /// Destroys the object and, if InitObj made it, returns a use of its request, once.
  static void DeleteObj(const Host::Ref<Host::SceneObject>& g);

 private:
  void OnBundleReady();
  void OnBundleFailed(int load);

  const std::string m_path;
  ABItem& m_item;
  const bool m_isScene;
  ABRequestCallBack m_addListHandle;
  Host::LoadMode m_sceneMode = Host::LoadMode::Single;
  int m_useCount = 0;
  int m_loadsStarted = 0;
  bool m_isDone = false;
  OrderedMap<int, ABRequestCallBack> m_calls;  // By the number of their load.
  AssetOperation m_asyncRequest;
  std::vector<ObjectCallBack> m_asyncLoadTasks;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
