#pragma once

#include <mutex>

#include "base/event.h"

namespace Tessaroc {

template <class Signature>
class SharedEvent;

/// An Event that any thread may change and raise. Listeners run outside its lock, so one that has just been removed may
/// still be called once.
template <class... Args>
class SharedEvent<void(Args...)> {
 public:
  using Listener = Delegate<void(Args...)>;

  void Add(Listener listener) {
    const std::lock_guard lock(m_mutex);
    m_event.Add(std::move(listener));
  }

  bool Remove(const Listener& listener) {
    const std::lock_guard lock(m_mutex);
    return m_event.Remove(listener);
  }

  void Clear() {
    const std::lock_guard lock(m_mutex);
    m_event.Clear();
  }

  void operator()(Args... args) const { Snapshot()(args...); }

 private:
  Event<void(Args...)> Snapshot() const {
    const std::lock_guard lock(m_mutex);
    return m_event;
  }

  mutable std::mutex m_mutex;
  Event<void(Args...)> m_event;
};

}  // namespace Tessaroc
