#pragma once

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/event.h"
#include "base/format.h"
#include "base/global.h"
#include "base/type_name.h"
#include "host/scene/routine.h"
#include "host/system/console.h"

namespace Framework::MorvaPooler::Scripts {

/// A pooled plain object that wants to know what happens to it.
class IPoolable {
 public:
  virtual ~IPoolable() = default;

  virtual void OnPoolCreate() = 0;
  virtual void OnPoolGet() = 0;
  virtual void OnPoolRelease() = 0;
  /// It is taken from its user and handed out again, because the cap is reached.
  virtual void OnPoolReuse() = 0;
};

class ObjectPoolGeneral {
 public:
  /// Whether pools without a cap watch the objects that they make from now on.
  static bool& detectLeaks() { return Tessaroc::Global<ObjectPoolGeneral>().m_detectLeaks; }
  static Tessaroc::Event<void()>& onCheckForLeaks() { return Tessaroc::Global<ObjectPoolGeneral>().m_onCheckForLeaks; }
  static void CheckForLeaks() { onCheckForLeaks()(); }

 private:
  bool m_detectLeaks = false;
  Tessaroc::Event<void()> m_onCheckForLeaks;
};

/// The process's pool of plain Ts. Main thread only.
template <class T>
class SObjectPool {
 public:
  using Item = std::shared_ptr<T>;

  /// Set these before the first use.
  struct Options {
    /// Makes a T with arguments; without it the default constructor serves.
    std::function<Item()> constructorArgs;
    /// Limits idle plus handed-out objects. At the cap, Get takes back the one that has been out longest.
    bool useCap = false;
    int capAmount = 0;
    /// Makes a capped pool's Release take constant time.
    bool useDictionaryCache = false;
  };
  static Options& Settings() { return Pool(); }

  /// Null when the cap is reached and nothing can be reused.
  static Item Get() {
    State& pool = Pool();
    CheckForLeaks();
    if (pool.idle.empty() && pool.useCap && pool.active >= pool.capAmount) return ReuseObject();
    if (pool.idle.empty()) IncrementPool();
    if (pool.idle.empty()) return nullptr;

    const Item item = std::move(pool.idle.back());
    pool.idle.pop_back();
    if (pool.useCap) pool.live.push_back(item);
    if (pool.useCap && pool.useDictionaryCache) pool.liveCache[item.get()] = std::prev(pool.live.end());
    ++pool.active;
    Notify(item, &IPoolable::OnPoolGet);
    return item;
  }

  /// A second release of one object is not noticed.
  static void Release(Item objToRelease) {
    if (!objToRelease) return;
    State& pool = Pool();
    CheckForLeaks();
    if (const auto cached = pool.liveCache.extract(objToRelease.get())) {
      pool.live.erase(cached.mapped());
    } else if (!pool.useDictionaryCache) {
      if (const auto node = std::ranges::find(pool.live, objToRelease); node != pool.live.end()) pool.live.erase(node);
    }
    pool.idle.push_back(objToRelease);
    --pool.active;
    Notify(objToRelease, &IPoolable::OnPoolRelease);
  }

  static void ReleaseRange(const std::vector<Item>& items) {
    for (const Item& item : items) Release(item);
  }

  static void AddToPool(int numberToAdd) {
    State& pool = Pool();
    CheckForLeaks();
    for (int i = 0; i < numberToAdd && !(pool.useCap && AmountInPool() + pool.active >= pool.capAmount); ++i) {
      const Item item = Make();
      pool.idle.push_back(item);
      Notify(item, &IPoolable::OnPoolCreate);
      if (!pool.useCap && ObjectPoolGeneral::detectLeaks()) pool.watched.push_back(item);
    }
  }
  static void IncrementPool() { AddToPool(1); }

  /// Makes objects until this many are idle: at once, or one in each frame.
  static void PopulatePool(int numberToPopulate) { AddToPool(numberToPopulate - AmountInPool()); }
  static Host::Routine PopulatePoolCo(int numToPopulate) {
    for (int left = numToPopulate - AmountInPool(); left > 0; --left) {
      IncrementPool();
      co_await Host::NextFrame();
    }
    co_await Host::NextFrame();
  }

  static int AmountInPool() { return static_cast<int>(Pool().idle.size()); }

  /// Objects that are out still count against the cap until they are released.
  static void Clear() {
    State& pool = Pool();
    pool.watched.clear();
    pool.liveCache.clear();
    pool.live.clear();
    pool.idle.clear();
  }

  /// Reports, once each, the watched objects that were dropped without a release.
  static void CheckForLeaks() {
    for (auto lost = std::erase_if(Pool().watched, std::mem_fn(&std::weak_ptr<T>::expired)); lost > 0; --lost) {
      Host::Console::Error(Tessaroc::Format("Object {0} was GC'd and not released back to ObjectPool!",
                                            Tessaroc::FullTypeName(typeid(T))));
    }
  }

 private:
  struct State : Options {
    State() { ObjectPoolGeneral::onCheckForLeaks().Add(&CheckForLeaks); }

    int active = 0;
    std::vector<Item> idle;
    std::list<Item> live;
    std::unordered_map<const T*, typename std::list<Item>::iterator> liveCache;
    std::vector<std::weak_ptr<T>> watched;
  };
  static State& Pool() { return Tessaroc::Global<State>(); }

  static Item Make() {
    if (Pool().constructorArgs) return Pool().constructorArgs();
    if constexpr (std::default_initializable<T>) return std::make_shared<T>();
    throw Tessaroc::InvalidOperationError(Tessaroc::FullTypeName(typeid(T)) + " needs constructorArgs");
  }

  static Item ReuseObject() {
    std::list<Item>& live = Pool().live;
    if (live.empty()) return nullptr;
    const Item oldest = live.front();
    live.splice(live.end(), live, live.begin());
    Notify(oldest, &IPoolable::OnPoolReuse);
    return oldest;
  }

  static void Notify([[maybe_unused]] const Item& item, [[maybe_unused]] void (IPoolable::*hook)()) {
    if constexpr (std::derived_from<T, IPoolable>) (static_cast<IPoolable&>(*item).*hook)();
  }
};

}  // namespace Framework::MorvaPooler::Scripts
