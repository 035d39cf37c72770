#pragma once

#include <deque>

#include "bundles/legacy/ab_request.h"

namespace Tessaroc::AssetBundleManager::Runtime {

using ABItemAsyncAction = Action;

/// The legacy manager's catalogue. It owns the items and requests, and never drops one. Names and paths ignore case.
class ABConfigHandle {
 public:
  explicit ABConfigHandle(std::shared_ptr<const ResManifest> conf) { Load(std::move(conf)); }
  ABConfigHandle(const ABConfigHandle&) = delete;
  ABConfigHandle& operator=(const ABConfigHandle&) = delete;

  /// Replaces the items; requests keep theirs. Of two entries with one name the later counts. Null changes nothing.
  void Load(std::shared_ptr<const ResManifest> conf);

  // Each gives null when there is none.
  ABItem* GetItem(std::string_view pathName) const;
  ABRequest* GetRequest(const std::string& pathName, bool isScene);
  ABRequest* GetRequestFormLoaded(std::string_view pathName);
  bool RequestExist(std::string_view pathName) { return GetRequestFormLoaded(pathName) != nullptr; }

  /// Queues work for the frames to come, of which each spends about 5 ms on it.
  void addUploadListList(ABItemAsyncAction action) { itemActionList.push_back(std::move(action)); }

  /// Once a frame.
  void UpdateItem();

 private:
  void addUpdateList(ABItem* item) { updateList.push_back(item); }
  void addAsyncRequest(ABRequest* req) { asyncReqList.push_back(req); }
  void RunActions();

  std::vector<std::shared_ptr<const ResManifest>> m_catalogues;
  std::deque<ABItem> m_items;
  std::unordered_map<std::string, ABItem*> ABItemList;
  std::unordered_map<std::string, ABRequest> m_cache;
  std::list<ABItem*> updateList;
  std::list<ABRequest*> asyncReqList;
  std::deque<ABItemAsyncAction> itemActionList;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
