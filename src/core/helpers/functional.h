#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Tessaroc::Core::Functional {

namespace For {

/// Calls `call(element, index)`. The size is read again at each step, so the call may grow or shrink the list.
template <class List, class Call>
void ForCall(List&& elements, Call call) {
  for (int i = 0; i < std::ssize(elements); ++i) {
    auto element = elements[i];
    call(element, i);
  }
}

/// Calls `call(element, extra...)`.
template <class Sequence, class Call, class... Extra>
void ForeachCall(Sequence&& elements, Call call, const Extra&... extra) {
  for (auto&& element : elements) call(element, extra...);
}

/// A lazy sequence of `call(element)`.
template <class Sequence, class Call>
auto IteratorCall(Sequence&& elements, Call call) {
  return std::views::transform(std::forward<Sequence>(elements), std::move(call));
}

}  // namespace For

namespace Fold {

template <class Sequence, class Accumulator, class Result>
Result FoldL(Sequence&& list, Accumulator accumulator, Result startVal) {
  for (auto&& element : list) startVal = accumulator(std::move(startVal), element);
  return startVal;
}

/// Despite its name, this too goes from the first element to the last.
template <class Sequence, class Accumulator, class Result>
Result FoldR(Sequence&& list, Accumulator accumulator, Result startVal) {
  return FoldL(list, std::move(accumulator), std::move(startVal));
}

namespace Detail {

/// One walk of a reversed sequence: a stack of its own copy of the source, yielded from the top.
template <class Value>
class ReverseWalk {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;

  ReverseWalk() = default;
  explicit ReverseWalk(const auto& source) {
    for (auto&& element : source) m_stack.push_back(element);
  }

  const Value& operator*() const { return m_stack.back(); }
  ReverseWalk& operator++() {
    m_stack.pop_back();
    return *this;
  }
  void operator++(int) { ++*this; }
  bool operator==(std::default_sentinel_t) const { return m_stack.empty(); }

 private:
  std::vector<Value> m_stack;
};

template <class Source>
class ReverseView : public std::ranges::view_interface<ReverseView<Source>> {
 public:
  ReverseView() = default;
  explicit ReverseView(Source source) : m_source(std::move(source)) {}

  /// Copies the source now, so that walks may nest and the source may change under them.
  ReverseWalk<std::ranges::range_value_t<Source>> begin() const {
    return ReverseWalk<std::ranges::range_value_t<Source>>(m_source);
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  Source m_source;
};

}  // namespace Detail

/// A lazy sequence from the last element to the first. Each walk copies the source when it begins.
template <class Sequence>
auto Reverse(Sequence&& list) {
  using Source = std::views::all_t<Sequence>;
  return Detail::ReverseView<Source>(std::views::all(std::forward<Sequence>(list)));
}

}  // namespace Fold
}  // namespace Tessaroc::Core::Functional
