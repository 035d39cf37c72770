#pragma once

#include <list>

#include "bundles/common/bundle_assets.h"
#include "bundles/common/res_manifest.h"

namespace Tessaroc::AssetBundleManager::Runtime {

class ABItem;

/// Gets null when the bundle, or one that it needs, could not be loaded.
using ABItemCallBack = Delegate<void(ABItem*)>;

enum class LoadDependenciesState { Ready, Loading, Complete };

/// One bundle of the legacy manager. Its file is chosen once for each load, without a fallback; after a failure the
/// next load tries again.
///
/// A load takes a use of the item and of each direct dependency, and Delete(true) returns those. What the item took of
/// its dependencies while it was itself loaded as a dependency, it returns when it unloads.
class ABItem {
 public:
  /// `addListHandle` has the item updated every frame while its file is in flight.
  ABItem(const ABTableItem& table, ABItemCallBack addListHandle);

  const ABTableItem& Table() const { return m_table; }
  int UseCount() const { return m_useCount; }
  int dependenciesCount() const { return m_readyDependencies; }
  Host::Ref<Host::Bundle> AB() const { return m_bundle.get(); }
  bool IsInFlight() const { return m_fileRequest != nullptr; }

  /// `find` gives the item of a name, or null.
  void UpdateDependencies(const Delegate<ABItem*(const std::string&)>& find);

  /// Takes a use. Without `isMainAB` the dependencies are left alone.
  void LoadItem(ABItemCallBack abItemCallBack, bool async, bool isMainAB);
  void AddUseCount() { ++m_useCount; }
  void Update();

  /// Returns a use. After the last, the bundle is unloaded with its assets.
  void Delete(bool deleteDepend);

  /// For a release that had no use to return: it reaches only those of the item and its dependencies that have none.
  void DeleteUnused();

  /// Logs an error unless every dependency holds its bundle.
  void CheckDependencies() const;

 private:
  void LoadWithDependencies(ABItemCallBack waiter, bool async);
  void ItemCallBack(ABItem* dependency);
  std::string ChooseFile() const;
  void LoadBundle();
  void ServeWaiters();
  void Fail();
  void ForgetDependencyLoads();
  void Unload();

  const ABTableItem& m_table;
  ABItemCallBack m_addListHandle;
  std::vector<ABItem*> m_dependencies;  // Without those that the catalogue lacks.
  LoadDependenciesState m_state = LoadDependenciesState::Ready;
  int m_useCount = 0;
  int m_loadsAsDependency = 0;
  int m_readyDependencies = 0;
  int m_generation = 0;  // Tells the reports of the present dependency loads from those of earlier ones.
  bool m_async = false;
  std::list<ABItemCallBack> m_mainWaiters;
  std::list<ABItemCallBack> m_bundleWaiters;
  std::shared_ptr<Host::BundleRequest<std::unique_ptr<Host::Bundle>>> m_fileRequest;
  std::unique_ptr<Host::Bundle> m_bundle;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
