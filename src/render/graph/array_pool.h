#pragma once

#include <map>
#include <span>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/global.h"

namespace Tessaroc::Rendering {

/// An array of the ArrayPool, which it returns to when it is destroyed or overwritten. The default is no array.
template <class T>
class PooledArray {
 public:
  PooledArray() = default;
  /// Gives the pool an array that it did not hand out.
  explicit PooledArray(std::vector<T> items) : m_items(std::move(items)), m_exists(true) {}
  PooledArray(PooledArray&& other) noexcept { *this = std::move(other); }
  ~PooledArray() { Return(); }

  PooledArray& operator=(PooledArray&& other) noexcept {
    if (this == &other) return *this;
    Return();
    m_items = std::exchange(other.m_items, {});
    m_exists = std::exchange(other.m_exists, false);
    return *this;
  }

  explicit operator bool() const { return m_exists; }

  size_t size() const { return m_items.size(); }
  T* data() { return m_items.data(); }
  const T* data() const { return m_items.data(); }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  T& operator[](size_t index) { return m_items[index]; }
  const T& operator[](size_t index) const { return m_items[index]; }

 private:
  friend class ArrayPool;

  struct Stacks {
    std::map<size_t, std::vector<std::vector<T>>> byLength;
  };

  void Return() {
    if (std::exchange(m_exists, false)) Global<Stacks>().byLength[size()].push_back(std::exchange(m_items, {}));
  }

  std::vector<T> m_items;
  bool m_exists = false;
};

/// Scratch arrays by element type and exact length. A new one is zeroed; a reused one is not. Main thread only.
class ArrayPool {
 public:
  /// The array of that size that came back last, else a new one.
  template <class T>
  static PooledArray<T> Get(int size) {
    if (size < 0) throw ArgumentOutOfRangeError("an array cannot have a negative size");
    auto& stack = Global<typename PooledArray<T>::Stacks>().byLength[size];
    if (stack.empty()) return PooledArray<T>(std::vector<T>(size));
    PooledArray<T> array(std::move(stack.back()));
    stack.pop_back();
    return array;
  }

  /// Returns the array ahead of its destruction.
  template <class T>
  static void Release(PooledArray<T>& array) {
    if (!array) throw NullReferenceError("there is no array to release");
    array.Return();
  }
};

namespace ArrayExtensions {

/// Keeps the elements that fit, and adds zeroed ones.
template <class T>
void ResizeArray(std::vector<T>& array, int capacity) {
  if (capacity < 0) throw ArgumentOutOfRangeError("an array cannot have a negative size");
  array.resize(capacity);
}

}  // namespace ArrayExtensions
}  // namespace Tessaroc::Rendering
