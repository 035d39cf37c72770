#pragma once

#include <memory>

#include "base/delegate.h"
#include "base/global.h"

namespace Framework::Utils {

/// Drops all plain singletons at once. Main thread only.
class SingletonManager {
 public:
  static void AddDestroyAction(Tessaroc::Action action);
  static void DestroyAllSingleton();
};

/// A plain object that exists only after Create. Dropping the instance leaves it to those who still hold it.
/// Main thread only.
template <class T>
class Singleton {
 public:
  static std::shared_ptr<T> Create() {
    if (!HasInstance()) {
      Slot() = std::make_shared<T>();
      SingletonManager::AddDestroyAction(&DestroyInstance);
    }
    return Slot();
  }

  /// Null before Create.
  static std::shared_ptr<T> Instance() { return Slot(); }
  static bool HasInstance() { return Slot() != nullptr; }
  static void DestroyInstance() { Slot().reset(); }

 private:
  struct Holder {
    std::shared_ptr<T> instance;
  };
  static std::shared_ptr<T>& Slot() { return Tessaroc::Global<Holder>().instance; }
};

}  // namespace Framework::Utils
