#pragma once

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

/// A lazy sequence from the last element to the first. Each walk copies the source when it begins.
template <class Sequence>
auto Reverse(Sequence&& list) {
  return std::views::single(std::views::all(std::forward<Sequence>(list))) | std::views::transform([](auto& source) {
           std::vector<std::ranges::range_value_t<Sequence>> copy;
           for (auto&& element : source) copy.push_back(element);
           return std::views::reverse(std::move(copy));
         }) |
         std::views::join;
}

}  // namespace Fold
}  // namespace Tessaroc::Core::Functional
