#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/delegate.h"
#include "base/errors.h"
#include "core/logging/logger.h"

namespace Tessaroc::Core::ResourcePools {

/// An object that can give itself back to its pool.
class IRecyclable {
 public:
  virtual ~IRecyclable() = default;
  virtual void Recycle() = 0;
};

template <class T = void>
class ResourcePool;

/// The base of all pools, and their registry. Any thread.
template <>
class ResourcePool<void> {
 public:
  virtual ~ResourcePool() = default;

  /// Drops the pooled objects without uninitialising them.
  virtual void Clear() = 0;

  /// While pooling is off, Obtain always creates and Recycle only uninitialises. A change empties every pool.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  /// Calls the handlers, then clears every registered pool. Handlers added meanwhile are called from the next one;
  /// adding or removing one never waits for a ClearAll.
  static void ClearAll();
  static void AddClearingAll(Action handler);
  static void RemoveClearingAll(const Action& handler);

  static void Register(ResourcePool& pool);
  static void UnRegister(ResourcePool& pool);
};

/// The locked stack of a pool, which knows in constant time whether it holds an object.
class PooledObjects {
 public:
  PooledObjects();
  ~PooledObjects();

  /// False when the object is there already.
  bool Push(std::shared_ptr<void> object);
  /// Null when empty.
  std::shared_ptr<void> Pop();
  void Clear();
  int Count() const;

 private:
  struct Storage;
  std::unique_ptr<Storage> m_storage;
};

/// Hands out objects and takes them back for reuse. Any thread; the three functions run outside the lock.
template <class T>
class ResourcePool final : public ResourcePool<> {
 public:
  using Item = std::shared_ptr<T>;

  explicit ResourcePool(std::function<Item()> create, std::function<void(T&)> initialize = {},
                        std::function<void(T&)> uninitialize = {})
      : m_create(std::move(create)), m_initialize(std::move(initialize)), m_uninitialize(std::move(uninitialize)) {
    if (!m_create) throw ArgumentNullError("create");
    Register(*this);
  }
  ~ResourcePool() override { UnRegister(*this); }

  Item Obtain() {
    Item item = Enabled() ? std::static_pointer_cast<T>(m_stack.Pop()) : nullptr;
    if (!item) item = m_create();
    if (item && m_initialize) m_initialize(*item);
    return item;
  }

  void Recycle(Item item) {
    if (!item) return kLog->Error("ResourcePool.Recycle(item) should not be called with null.");
    if (m_uninitialize) m_uninitialize(*item);
    if (Enabled() && !m_stack.Push(std::move(item))) {
      kLog->Error("Cannot recycle item. Item is already in the resource pool.");
    }
  }

  void Clear() override { m_stack.Clear(); }
  std::string ToString() const { return Format("{0} cache count : {1}", "ResourcePool`1", m_stack.Count()); }

 private:
  static constexpr LazyLogger<"ResourcePool", T> kLog{};

  std::function<Item()> m_create;
  std::function<void(T&)> m_initialize;
  std::function<void(T&)> m_uninitialize;
  PooledObjects m_stack;
};

}  // namespace Tessaroc::Core::ResourcePools
