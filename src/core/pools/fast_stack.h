#pragma once

#include <algorithm>
#include <vector>

namespace Tessaroc::Core::Collections {

/// A stack that keeps its memory. Not thread-safe.
template <class T>
class FastStack {
 public:
  static constexpr int DefaultCapacity = 4;
  static constexpr int ResizingFactor = 2;

  /// Walks the objects from the bottom (the oldest) up, not in the order of Pop. It does not notice changes of the
  /// stack while it walks.
  class FastStackEnumator {
   public:
    explicit FastStackEnumator(const FastStack& stack) : stack(&stack) {}

    /// False once past the top; Current is then a default T.
    bool MoveNext() {
      if (index < stack->Count()) {
        current = stack->_buffer[index++];
        return true;
      }
      index = stack->Count() + 1;
      current = T();
      return false;
    }
    const T& Current() const { return current; }
    /// Starts again from the bottom.
    void Reset() {
      index = 0;
      current = T();
    }

   private:
    const FastStack* stack;
    int index = 0;
    T current{};
  };

  explicit FastStack(int capacity = DefaultCapacity) { _buffer.reserve(std::max(capacity, 1)); }

  int Count() const { return static_cast<int>(_buffer.size()); }
  bool Contains(const T& item) const { return std::ranges::find(_buffer, item) != _buffer.end(); }

  void Push(T item) {
    if (_buffer.size() == _buffer.capacity()) _buffer.reserve(_buffer.size() * ResizingFactor);
    _buffer.push_back(std::move(item));
  }

  /// An empty stack gives a default T.
  T Pop() {
    if (_buffer.empty()) return T();
    T top = std::move(_buffer.back());
    _buffer.pop_back();
    return top;
  }

  void Clear() { _buffer.clear(); }

  FastStackEnumator GetEnumerator() const { return FastStackEnumator(*this); }

 private:
  std::vector<T> _buffer;
};

}  // namespace Tessaroc::Core::Collections
