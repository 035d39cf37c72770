#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/shared_event.h"
#include "base/type_name.h"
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

  /// Raised by ClearAll before it clears, with no sender. Any thread: a handler added meanwhile is called from the next
  /// ClearAll on, and adding or removing one never waits for a ClearAll.
  static SharedEvent<void(const void* sender, const EventArgs& args)>& ClearingAll();

  /// Raises ClearingAll, then clears every registered pool.
  static void ClearAll();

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
class ResourcePool : public ResourcePool<> {
 public:
  using Item = std::shared_ptr<T>;

  explicit ResourcePool(std::function<Item()> create, std::function<void(T&)> initialize = {},
                        std::function<void(T&)> uninitialize = {})
      : _create(std::move(create)), _initialize(std::move(initialize)), _uninitialize(std::move(uninitialize)) {
    if (!_create) throw ArgumentNullError("create");
    Register(*this);
  }
  ~ResourcePool() override { UnRegister(*this); }

  Item Obtain() {
    Item item = Enabled() ? std::static_pointer_cast<T>(_stack.Pop()) : nullptr;
    if (!item) item = _create();
    if (item && _initialize) _initialize(*item);
    return item;
  }

  void Recycle(Item item) {
    if (!item) return s_mLogger->Error("ResourcePool.Recycle(item) should not be called with null.");
    if (_uninitialize) _uninitialize(*item);
    if (Enabled() && !_stack.Push(std::move(item))) {
      s_mLogger->Error("Cannot recycle item. Item is already in the resource pool.");
    }
  }

  void Clear() override { _stack.Clear(); }
  /// Names a derived pool by its own class.
  std::string ToString() const {
    const bool plain = typeid(*this) == typeid(ResourcePool);
    return Format("{0} cache count : {1}", plain ? "ResourcePool`1" : SimpleTypeName(typeid(*this)), _stack.Count());
  }

 private:
  static constexpr LazyLogger<"ResourcePool", T> s_mLogger{};

  std::function<Item()> _create;
  std::function<void(T&)> _initialize;
  std::function<void(T&)> _uninitialize;
  PooledObjects _stack;
};

}  // namespace Tessaroc::Core::ResourcePools
