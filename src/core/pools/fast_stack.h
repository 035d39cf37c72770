#pragma once

#include <algorithm>
#include <vector>

namespace Tessaroc::Core::Collections {

/// A stack that keeps its memory, and iterates from the bottom up.
template <class T>
class FastStack {
 public:
  static constexpr int DefaultCapacity = 4;
  static constexpr int ResizingFactor = 2;

  explicit FastStack(int capacity = DefaultCapacity) { m_items.reserve(std::max(capacity, 1)); }

  int Count() const { return static_cast<int>(m_items.size()); }
  bool Contains(const T& item) const { return std::ranges::find(m_items, item) != m_items.end(); }

  void Push(T item) {
    if (m_items.size() == m_items.capacity()) m_items.reserve(m_items.size() * ResizingFactor);
    m_items.push_back(std::move(item));
  }

  /// An empty stack gives a default T.
  T Pop() {
    if (m_items.empty()) return T();
    T top = std::move(m_items.back());
    m_items.pop_back();
    return top;
  }

  void Clear() { m_items.clear(); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<T> m_items;
};

}  // namespace Tessaroc::Core::Collections
