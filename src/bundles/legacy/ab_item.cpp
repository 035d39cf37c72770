/*
 * Loads a bundle file after the bundles it depends on, and unloads it when its use count falls to
 * zero. A main load queues its callback and starts the dependencies, whose reports ItemCallBack
 * counts until LoadBundle may open the file. ServeWaiters then answers the queued callbacks, or
 * Fail answers them with null. Callbacks may load or delete items again, so the state is settled
 * before they run.
 */
#include "bundles/legacy/ab_item.h"

#include "base/file.h"
#include "bundles/common/ab_help.h"
#include "core/logging/logger.h"
#include "resources/assets_file_system.h"

namespace Tessaroc::AssetBundleManager::Runtime {

constexpr LazyLogger<"ABItem"> kLog;

ABItem::ABItem(const ABTableItem& table, ABItemCallBack addListHandle)
    : m_table(table), m_addListHandle(std::move(addListHandle)) {}

void ABItem::UpdateDependencies(const Delegate<ABItem*(const std::string&)>& find) {
  if (!m_dependencies.empty()) return;
  for (const std::string& name : m_table.Dependencies) {
    if (ABItem* dependency = find(name)) {
      m_dependencies.push_back(dependency);
    } else {
      kLog->ErrorFormat("Load dependencie fail:{0},{1}", m_table.Name, name);
    }
  }
}

void ABItem::LoadItem(ABItemCallBack abItemCallBack, bool async, bool isMainAB) {
  ++m_useCount;
  if (isMainAB) return LoadWithDependencies(std::move(abItemCallBack), async);
  m_async = async;
  m_bundleWaiters.push_back(std::move(abItemCallBack));
  LoadBundle();
}

void ABItem::LoadWithDependencies(ABItemCallBack waiter, bool async) {
  m_async = async;
  m_mainWaiters.push_back(std::move(waiter));
  // All uses first, since a failure in the middle of the loads returns them all.
  for (ABItem* dependency : m_dependencies) dependency->AddUseCount();
  if (m_dependencies.empty()) m_state = LoadDependenciesState::Complete;
  if (m_state == LoadDependenciesState::Complete) return LoadBundle();
  if (m_state == LoadDependenciesState::Loading) return;

  m_state = LoadDependenciesState::Loading;
  // A dependency can fail inside the loop below and so end this load. The changed generation then
  // stops the loop and silences late reports.
  const int generation = m_generation;
  const ABItemCallBack report = [this, generation](ABItem* dependency) {
    if (generation == m_generation) ItemCallBack(dependency);
  };
  for (ABItem* dependency : m_dependencies) {
    if (generation != m_generation) return;
    // Counts how often the next line takes uses of the dependency's own dependencies, for its
    // Unload to return.
    ++dependency->m_loadsAsDependency;
    dependency->LoadWithDependencies(report, async);
  }
}

// A null report fails the load at once. With three dependencies the first two reports only raise
// the count to 1 and 2, and the third opens the file.
void ABItem::ItemCallBack(ABItem* dependency) {
  if (!dependency) return Fail();
  if (++m_readyDependencies < std::ssize(m_dependencies)) return;
  m_state = LoadDependenciesState::Complete;
  LoadBundle();
}

// The updated copy wins over the one under the write path. The built-in path is returned
// unchecked, so a missing file shows only on opening.
std::string ABItem::ChooseFile() const {
  using namespace AppUpdaterLib::Runtime;
  const std::string file = m_table.Name + AbHelp::AbFileExt;
  for (const std::string& path :
       {UpdateResMapParser::UpdatedPathOf(file), AssetsFileSystem::GetGoogleWritePath(file)}) {
    if (FileExists(path)) return path;
  }
  return AssetsFileSystem::GetStreamingAssetsPath(file);
}

void ABItem::LoadBundle() {
  // While the file is in flight there is no bundle to serve, so the waiter stays queued, even that
  // of a synchronous load.
  if (m_bundle || IsInFlight()) return ServeWaiters();
  const std::string path = ChooseFile();
  kLog->DebugFormat("Load ABItem:{0}", path);
  if (m_async) {
    m_fileRequest = Host::Bundle::OpenAsync(path);
    return m_addListHandle(this);
  }
  m_bundle = Host::Bundle::Open(path);
  m_bundle ? ServeWaiters() : Fail();
}

void ABItem::Update() {
  if (!IsInFlight() || !m_fileRequest->IsDone()) return;
  // The request is cleared before callbacks run, so IsInFlight is already false for them.
  m_bundle = std::move(std::exchange(m_fileRequest, nullptr)->result);
  // The uses were all returned while the file was loading, so the bundle is dropped on arrival.
  if (m_useCount == 0) return Unload();
  m_bundle ? ServeWaiters() : Fail();
}

void ABItem::ServeWaiters() {
  // Each waiter may unload the bundle, and start it loading again.
  while (m_bundle) {
    const bool serveMain = m_state == LoadDependenciesState::Complete && !m_mainWaiters.empty();
    std::list<ABItemCallBack>& waiters = serveMain ? m_mainWaiters : m_bundleWaiters;
    if (waiters.empty()) return;
    // Moved out first, since the call may unload the item and clear both lists.
    const ABItemCallBack waiter = std::move(waiters.front());
    waiters.pop_front();
    waiter(this);
  }
}

// Each waiter returns the uses of its own load, and may start another.
void ABItem::Fail() {
  kLog->ErrorFormat("Load ABItem failure:{0}", m_table.Name);
  ForgetDependencyLoads();
  // Emptied before the calls, so that a load started by a waiter does not fail with this batch.
  std::list<ABItemCallBack> waiters = std::exchange(m_mainWaiters, {});
  waiters.splice(waiters.end(), m_bundleWaiters);
  for (const ABItemCallBack& waiter : waiters) waiter(nullptr);
}

void ABItem::ForgetDependencyLoads() {
  ++m_generation;
  m_readyDependencies = 0;
  m_state = LoadDependenciesState::Ready;
}

void ABItem::Delete(bool deleteDepend) {
  if (m_useCount == 0) kLog->WarnFormat("ABItem:无效的删除操作:{0}", m_table.Name);
  m_useCount = std::max(m_useCount - 1, 0);
  if (deleteDepend) {
    for (ABItem* dependency : m_dependencies) dependency->Delete(false);
  }
  if (m_useCount == 0) Unload();
}

void ABItem::DeleteUnused() {
  if (m_useCount == 0) Delete(false);
  for (ABItem* dependency : m_dependencies) {
    if (dependency->m_useCount == 0) dependency->Delete(false);
  }
}

// Also returns what the item took while loaded as a dependency. If A needs B and B needs C,
// loading A gives each a count of 1. Deleting A brings B to 0, and B's Unload then brings C to 0.
void ABItem::Unload() {
  m_bundle.reset();
  m_mainWaiters.clear();
  m_bundleWaiters.clear();
  ForgetDependencyLoads();
  for (int left = std::exchange(m_loadsAsDependency, 0); left > 0; --left) {
    for (ABItem* dependency : m_dependencies) dependency->Delete(false);
  }
}

void ABItem::CheckDependencies() const {
  const size_t held =
      std::ranges::count_if(m_dependencies, [](const ABItem* item) { return item->m_bundle != nullptr; });
  // Measured against the catalogue's list, so a dependency that UpdateDependencies could not find
  // counts as not held.
  if (held < m_table.Dependencies.size()) {
    kLog->ErrorFormat("ABItem: checkDependencies error:{0},{1}", m_table.Dependencies.size(), held);
  }
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
