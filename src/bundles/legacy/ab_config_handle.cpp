/*
 * Finds items and requests by lower-cased name and drives their loading once a frame. Load builds
 * the items and then links them; GetRequest ties a path to an item and caches the result. Items
 * and requests join the update lists through callbacks bound to this object, and UpdateItem takes
 * them off once they have nothing in flight.
 */
#include "bundles/legacy/ab_config_handle.h"

#include "base/text.h"
#include "host/system/clock.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

constexpr std::chrono::milliseconds kActionBudget{5};

/// What is appended meanwhile is updated in the same pass.
void UpdateWhileInFlight(auto& list) {
  for (auto each = list.begin(); each != list.end();) {
    (*each)->Update();
    each = (*each)->IsInFlight() ? std::next(each) : list.erase(each);
  }
}

}  // namespace

void ABConfigHandle::Load(std::shared_ptr<const ResManifest> conf) {
  if (!conf) return;
  // The catalogue is kept, since the items refer to the entries inside it.
  const std::vector<ABTableItem>& entries = m_catalogues.emplace_back(std::move(conf))->Tables;
  const ABItemCallBack addToList{this, &ABConfigHandle::addUpdateList};
  ABItemList.clear();
  ABItemList.reserve(entries.size());
  for (const ABTableItem& entry : entries) ABItemList[ToLower(entry.Name)] = &m_items.emplace_back(entry, addToList);
  const Delegate<ABItem*(const std::string&)> find{this, &ABConfigHandle::GetItem};
  // Linked in a second pass, as an entry may depend on one listed after it.
  for (const auto& [name, item] : ABItemList) item->UpdateDependencies(find);
}

ABItem* ABConfigHandle::GetItem(std::string_view pathName) const {
  const auto found = ABItemList.find(ToLower(pathName));
  return found == ABItemList.end() ? nullptr : found->second;
}

ABRequest* ABConfigHandle::GetRequestFormLoaded(std::string_view pathName) {
  const auto found = m_cache.find(ToLower(pathName));
  return found == m_cache.end() ? nullptr : &found->second;
}

ABRequest* ABConfigHandle::GetRequest(const std::string& pathName, bool isScene) {
  if (ABRequest* cached = GetRequestFormLoaded(pathName)) return cached;
  // For "ui/icons/star" this tries the whole path, then "ui/icons", then "ui".
  ABItem* item = FindByLongestPrefix(pathName, [&](std::string_view name) { return GetItem(name); });
  if (!item) return nullptr;
  const ABRequestCallBack addToList{this, &ABConfigHandle::addAsyncRequest};
  // `isScene` counts only when the path is first asked for; later calls get the cached request.
  return &m_cache.try_emplace(ToLower(pathName), pathName, *item, isScene, addToList).first->second;
}

void ABConfigHandle::UpdateItem() {
  UpdateWhileInFlight(updateList);
  RunActions();
  UpdateWhileInFlight(asyncReqList);
}

void ABConfigHandle::RunActions() {
  if (itemActionList.empty()) return;
  const Host::Clock::Duration start = Host::Clock::Monotonic();
  // At least one action runs, however long it takes. With actions of 3 ms the second starts at 3
  // and ends at 6, so a third waits for the next frame.
  do {
    const ABItemAsyncAction action = std::move(itemActionList.front());
    itemActionList.pop_front();
    action();
  } while (!itemActionList.empty() && Host::Clock::Monotonic() - start <= kActionBudget);
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
