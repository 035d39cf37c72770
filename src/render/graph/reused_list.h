#pragma once

#include <memory>
#include <vector>

namespace Tessaroc::Rendering {

/// A list whose elements never move, and outlive its clearing so that their memory serves again.
template <class T>
class ReusedList {
 public:
  /// As its last user left it.
  T& Append() {
    if (m_size == std::ssize(m_items)) m_items.push_back(std::make_unique<T>());
    return *m_items[m_size++];
  }

  void Clear() { m_size = 0; }
  int Size() const { return m_size; }
  T& operator[](int index) { return *m_items[index]; }
  const T& operator[](int index) const { return *m_items[index]; }

 private:
  std::vector<std::unique_ptr<T>> m_items;
  int m_size = 0;
};

}  // namespace Tessaroc::Rendering
