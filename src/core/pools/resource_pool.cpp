#include "core/pools/resource_pool.h"

#include <atomic>
#include <boost/unordered/unordered_flat_set.hpp>
#include <mutex>

#include "core/pools/fast_stack.h"

namespace Tessaroc::Core::ResourcePools {
namespace {

struct Registry {
  std::atomic<bool> _enabled = true;
  std::recursive_mutex mutex;  // Guards PoolsInternal; a ClearingAll handler may make a pool.
  std::vector<ResourcePool<>*> PoolsInternal;
  // Locks only its own list, so that adding a handler never waits for a ClearAll that is running.
  SharedEvent<void(const void*, const EventArgs&)> _ClearingAllEvent;
};

Registry& TheRegistry() { return Global<Registry>(); }

}  // namespace

bool ResourcePool<>::Enabled() { return TheRegistry()._enabled; }

void ResourcePool<>::SetEnabled(bool enabled) {
  if (Enabled() == enabled) return;
  ClearAll();
  TheRegistry()._enabled = enabled;
}

void ResourcePool<>::ClearAll() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  registry._ClearingAllEvent(nullptr, EventArgs{});
  for (size_t i = 0; i < registry.PoolsInternal.size(); ++i) registry.PoolsInternal[i]->Clear();
}

SharedEvent<void(const void*, const EventArgs&)>& ResourcePool<>::ClearingAll() {
  return TheRegistry()._ClearingAllEvent;
}

void ResourcePool<>::Register(ResourcePool& pool) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().PoolsInternal.push_back(&pool);
}

void ResourcePool<>::UnRegister(ResourcePool& pool) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto found = std::ranges::find(registry.PoolsInternal, &pool);
  if (found != registry.PoolsInternal.end()) registry.PoolsInternal.erase(found);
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
