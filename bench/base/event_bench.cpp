/*
 * Times raising an event with eight listeners against calling eight bound std::function objects in
 * a loop. Both sides add to the same kind of counter, so the difference is the cost of dispatch.
 */
#include "base/event.h"

#include "support/compare.h"

namespace {

constexpr int kListeners = 8;

struct Counter : Tessaroc::Trackable {
  void Add(int amount) { total += amount; }
  int64_t total = 0;
};

void RaiseEvent(benchmark::State& state) {
  std::array<Counter, kListeners> counters;
  Tessaroc::Event<void(int)> event;
  for (Counter& counter : counters) event.Add({&counter, &Counter::Add});
  // Made after the listeners are added, so that their allocations are not counted.
  const Bench::AllocationCounter allocations(state);
  for (auto _ : state) event(1);
}

void CallFunctions(benchmark::State& state) {
  std::array<Counter, kListeners> counters;
  std::vector<std::function<void(int)>> functions;
  for (Counter& counter : counters) functions.push_back(std::bind_front(&Counter::Add, &counter));
  for (auto _ : state) {
    for (const auto& function : functions) function(1);
  }
}

const bool kRaise = Bench::Compare("event: 8 listeners, against std::function", &RaiseEvent, &CallFunctions);

}  // namespace
