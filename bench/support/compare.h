#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Bench {

using Body = std::function<void(benchmark::State&)>;

/// Registers a pair that prints as `name ours reference ratio`, by the wall-clock time of one iteration, best of three.
/// Counters that `ours` sets follow the ratio. Without a reference, only ours is printed.
///
///   const bool kRaise = Bench::Compare("event: raise", &RaiseEvent, &CallFunctions);
bool Compare(const std::string& name, Body ours, Body reference = {});

/// One run of a whole program: its wall-clock time, and what it reported.
struct Run {
  double seconds = 0;
  std::map<std::string, double> counters;
};

/// Runs ours when given true and the reference when given false, each time afresh. It throws when a run fails.
using Runner = std::function<Run(bool ours)>;

/// Registers a pair of whole runs, taken in turns, ours first, `rounds` times each; it prints the medians of the times,
/// and of ours' counters. `setUp` makes the runner when the pair's turn comes, so what it starts lives for the pair
/// alone. Without a reference, only ours runs.
///
///   const bool kFetch = Bench::CompareInTurns("fetch: 2,000 files", [] { return MakeRunner(); }, true);
bool CompareInTurns(const std::string& name, std::function<Runner()> setUp, bool withReference, int rounds = 5);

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
