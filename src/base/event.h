#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "base/delegate.h"

namespace Tessaroc {

/// What an event that carries nothing passes beside its sender.
struct EventArgs {};

/// An ordered list of listeners, which may hold the same one twice. Not thread-safe, but a copy is a cheap snapshot.
///
/// Raising calls the listeners that were there when it began, so they may add and remove listeners, or destroy the
/// event. An exception from one reaches the raiser, and the rest are not called.
template <class... Args>
class Event<void(Args...)> {
 public:
  using Listener = Delegate<void(Args...)>;

  /// Ignores an empty listener.
  void Add(Listener listener) {
    if (!listener) return;
    auto changed = m_listeners ? std::make_shared<List>(*m_listeners) : std::make_shared<List>();
    changed->push_back(std::move(listener));
    m_listeners = std::move(changed);
  }

  /// Removes the last equal listener; false when there is none.
  bool Remove(const Listener& listener) {
    if (!m_listeners) return false;
    const auto found = std::find(m_listeners->rbegin(), m_listeners->rend(), listener);
    if (found == m_listeners->rend()) return false;
    auto changed = std::make_shared<List>(m_listeners->begin(), found.base() - 1);
    changed->insert(changed->end(), found.base(), m_listeners->end());
    m_listeners = std::move(changed);
    return true;
  }

  void Clear() { m_listeners.reset(); }
  size_t Count() const { return m_listeners ? m_listeners->size() : 0; }
  bool Empty() const { return Count() == 0; }

  void operator()(Args... args) const {
    const std::shared_ptr<const List> snapshot = m_listeners;
    if (!snapshot) return;
    for (const Listener& listener : *snapshot) listener.m_callable->Call(args...);
  }

 private:
  using List = std::vector<Listener>;
  std::shared_ptr<const List> m_listeners;
};

}  // namespace Tessaroc
