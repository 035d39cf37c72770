#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Bench {

using Body = std::function<void(benchmark::State&)>;

/// Registers a pair that prints as `name ours reference ratio`, by the wall-clock time of one iteration, best of three.
/// Counters that `ours` sets follow the ratio. Without a reference, only ours is printed.
///
///   const bool kRaise = Bench::Compare("event: raise", &RaiseEvent, &CallFunctions);
bool Compare(const std::string& name, Body ours, Body reference = {});

/// Made just before the timed loop, it reports the heap allocations of all threads in each iteration.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state);
  ~AllocationCounter();

 private:
  benchmark::State& m_state;
  int64_t m_before;
};

}  // namespace Bench
