#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "host/system/console.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

class LoadAssetItem;
class LoadAssetRequest;
class LoadSceneRequest;

/// What is stepped once a frame, in the order of adding, for as long as it IsActive. Whatever is added during a pass
/// joins the next.
template <class Pointer>
class LoadingSet {
 public:
  void Add(Pointer object) { m_pending.push_back(std::move(object)); }

  /// Stops as soon as `disposed` turns true.
  void Step(const bool& disposed) {
    for (Pointer& object : m_pending) {
      if (m_members.insert(std::to_address(object)).second) m_loading.push_back(std::move(object));
    }
    m_pending.clear();
    for (size_t i = 0; i < m_loading.size() && !disposed; ++i) {
      Host::Console::Guard([object = m_loading[i]] { object->UpdateLoading(); });
    }
    std::erase_if(m_loading, [&](const Pointer& object) {
      return !object->IsActive() && m_members.erase(std::to_address(object));
    });
  }

 private:
  std::vector<Pointer> m_pending;
  std::vector<Pointer> m_loading;
  std::unordered_set<const void*> m_members;
};

struct LoadingSets {
  LoadingSet<LoadAssetItem*> items;
  LoadingSet<std::shared_ptr<LoadAssetRequest>> requests;
  LoadingSet<std::shared_ptr<LoadSceneRequest>> scenes;
  /// From now on no callback of the game runs.
  bool disposed = false;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
