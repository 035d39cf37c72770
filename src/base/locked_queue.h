#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace Tessaroc {

/// A first-in, first-out queue for any thread. It never blocks for longer than one operation.
template <class T>
class LockedQueue {
 public:
  void Push(T item) {
    const std::lock_guard lock(m_mutex);
    m_items.push_back(std::move(item));
  }

  std::optional<T> TryPop() {
    const std::lock_guard lock(m_mutex);
    if (m_items.empty()) return std::nullopt;
    std::optional<T> oldest = std::move(m_items.front());
    m_items.pop_front();
    return oldest;
  }

  size_t Size() const {
    const std::lock_guard lock(m_mutex);
    return m_items.size();
  }

  void Clear() {
    const std::lock_guard lock(m_mutex);
    m_items.clear();
  }

 private:
  mutable std::mutex m_mutex;
  std::deque<T> m_items;
};

}  // namespace Tessaroc
