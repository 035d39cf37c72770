#pragma once

#include <atomic>

namespace Tessaroc {

/// Befriend this to let Global and the singleton bases use a constructor that is not public.
struct Access {
  template <class T>
  static T* New() {
    return new T();
  }
};

namespace Detail {
void* MakeGlobal(std::atomic<void*>& slot, void* (*make)(), void (*destroy)(void*));
}

/// The process's one T, shared by all libraries and made on first use. Getting it is thread-safe; using it is as safe
/// as T is. It lives until DestroyGlobals, so never keep its address in a static.
template <class T>
T& Global() {
  static constinit std::atomic<void*> slot = nullptr;
  void* instance = slot.load(std::memory_order_acquire);
  if (!instance) [[unlikely]] {
    instance = Detail::MakeGlobal(
        slot, []() -> void* { return Access::New<T>(); }, [](void* made) { delete static_cast<T*>(made); });
  }
  return *static_cast<T*>(instance);
}

/// Destroys every global, the newest first. One that a destructor brings back is destroyed again. The application calls
/// this once its threads are joined.
void DestroyGlobals();

}  // namespace Tessaroc
