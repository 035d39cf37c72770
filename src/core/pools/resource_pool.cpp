#include "core/pools/resource_pool.h"

#include <atomic>
#include <boost/unordered/unordered_flat_set.hpp>
#include <mutex>

#include "base/event.h"
#include "core/pools/fast_stack.h"

namespace Tessaroc::Core::ResourcePools {
namespace {

struct Registry {
  std::atomic<bool> enabled = true;
  std::recursive_mutex mutex;  // Guards pools; a handler may make a pool.
  std::vector<ResourcePool<>*> pools;
  // Guards only the list, so that adding a handler never waits for a ClearAll that is running.
  std::mutex handlersMutex;
  Event<void()> clearingAll;
};

Registry& TheRegistry() { return Global<Registry>(); }

}  // namespace

bool ResourcePool<>::Enabled() { return TheRegistry().enabled; }

void ResourcePool<>::SetEnabled(bool enabled) {
  if (Enabled() == enabled) return;
  ClearAll();
  TheRegistry().enabled = enabled;
}

void ResourcePool<>::ClearAll() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const Event<void()> handlers = [&] {
    const std::lock_guard handlersLock(registry.handlersMutex);
    return registry.clearingAll;
  }();
  handlers();
  for (size_t i = 0; i < registry.pools.size(); ++i) registry.pools[i]->Clear();
}

void ResourcePool<>::AddClearingAll(Action handler) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.handlersMutex);
  registry.clearingAll.Add(std::move(handler));
}

void ResourcePool<>::RemoveClearingAll(const Action& handler) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.handlersMutex);
  registry.clearingAll.Remove(handler);
}

void ResourcePool<>::Register(ResourcePool& pool) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().pools.push_back(&pool);
}

void ResourcePool<>::UnRegister(ResourcePool& pool) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto found = std::ranges::find(registry.pools, &pool);
  if (found != registry.pools.end()) registry.pools.erase(found);
}

struct PooledObjects::Storage {
  std::mutex mutex;
  Collections::FastStack<std::shared_ptr<void>> stack;
  boost::unordered_flat_set<const void*> held;
};

PooledObjects::PooledObjects() : m_storage(std::make_unique<Storage>()) {}
PooledObjects::~PooledObjects() = default;

bool PooledObjects::Push(std::shared_ptr<void> object) {
  const std::lock_guard lock(m_storage->mutex);
  if (!m_storage->held.insert(object.get()).second) return false;
  m_storage->stack.Push(std::move(object));
  return true;
}

std::shared_ptr<void> PooledObjects::Pop() {
  const std::lock_guard lock(m_storage->mutex);
  std::shared_ptr<void> object = m_storage->stack.Pop();
  m_storage->held.erase(object.get());
  return object;
}

void PooledObjects::Clear() {
  // Destroyed after the lock is released, since a destructor may use the pool.
  Collections::FastStack<std::shared_ptr<void>> dropped;
  const std::lock_guard lock(m_storage->mutex);
  std::swap(dropped, m_storage->stack);
  m_storage->held.clear();
}

int PooledObjects::Count() const {
  const std::lock_guard lock(m_storage->mutex);
  return m_storage->stack.Count();
}

}  // namespace Tessaroc::Core::ResourcePools
