#pragma once

#include <iterator>
#include <memory>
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

/// A walk over a copy, from its last element to its first.
template <class Element>
struct ReverseWalk {
  using value_type = Element;
  using difference_type = std::ptrdiff_t;
  const Element& operator*() const { return *at; }
  ReverseWalk& operator++() { return ++at, *this; }
  void operator++(int) { ++at; }
  bool operator==(std::default_sentinel_t) const { return at == copy->crend(); }

  std::shared_ptr<const std::vector<Element>> copy;
  typename std::vector<Element>::const_reverse_iterator at;
};

/// A lazy sequence from the last element to the first. Each walk copies the source when it begins.
template <class Sequence>
auto Reverse(Sequence&& list) {
  using Element = std::ranges::range_value_t<Sequence>;
  struct Reversed : std::ranges::view_interface<Reversed> {
    ReverseWalk<Element> begin() const {
      auto copy = std::make_shared<std::vector<Element>>();
      for (auto&& element : source) copy->push_back(element);
      return {copy, copy->crbegin()};
    }
    std::default_sentinel_t end() const { return {}; }

    std::views::all_t<Sequence> source;
  };
  return Reversed{{}, std::views::all(std::forward<Sequence>(list))};
}

}  // namespace Fold
}  // namespace Tessaroc::Core::Functional
