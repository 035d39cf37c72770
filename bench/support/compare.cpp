/*
 * Registers benchmarks in pairs, runs them and prints one line per pair with both times, their
 * ratio and the counters of ours. Compare registers two separate benchmarks whose name endings
 * tell the reporter which half it has; CompareInTurns registers one that alternates both halves
 * and passes its medians on as counters. The reporter gathers results by pair name and prints them
 * at the end. Replaced global allocation functions feed AllocationCounter, which counts only while
 * one is alive.
 */
#include "support/compare.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/format.h"
#include "base/ordered_map.h"

namespace Bench {
namespace {

using Tessaroc::Format;

// The counters by which a pair run in turns hands its two medians to the reporter.
constexpr const char* kOursSeconds = "~ours";
constexpr const char* kReferenceSeconds = "~reference";
constexpr const char* kInTurns = "/turns";

// Constant initialization matters here: operator new can run during the start-up of other files,
// before any dynamic initializer of this one.
constinit std::atomic<bool> counting = false;
constinit std::atomic<int64_t> allocations = 0;

std::string TimeText(double seconds) {
  // Infinity marks a half that was never measured. Otherwise 0.0005 prints as 500.00 us and 2.5 as
  // 2500.00 ms, the largest unit.
  if (std::isinf(seconds)) return "-";
  if (seconds < 1e-6) return Format("{0:.1f} ns", seconds * 1e9);
  return seconds < 1e-3 ? Format("{0:.2f} us", seconds * 1e6) : Format("{0:.2f} ms", seconds * 1e3);
}

class PairReporter final : public benchmark::BenchmarkReporter {
 public:
  bool Failed() const { return m_failed; }

 private:
  struct Pair {
    double ours = INFINITY;
    double reference = INFINITY;
    std::string counters;
  };

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        m_failed = true;
        GetErrorStream() << run.run_name.function_name << ": " << run.error_message << '\n';
      } else if (run.run_type == Run::RT_Iteration) {
        Record(run);
      }
    }
  }

  void Record(const Run& run) {
    const std::string& name = run.run_name.function_name;
    if (name.ends_with(kInTurns)) return RecordTurns(name.substr(0, name.size() - std::strlen(kInTurns)), run);
    // Both "event: raise/ours" and "event: raise/reference" give the key "event: raise". Cutting
    // at the last slash lets the name itself contain slashes.
    Pair& pair = m_pairs[name.substr(0, name.rfind('/'))];
    const bool ours = name.ends_with("/ours");
    double& best = ours ? pair.ours : pair.reference;
    // The accumulated time covers all iterations, so it is divided first: 0.3 s over 1,000
    // iterations is 300 us. The smallest of the repetitions wins.
    best = std::min(best, run.real_accumulated_time / static_cast<double>(run.iterations));
    if (!ours) return;
    // Each repetition replaces the counters of the one before, so they are printed once and come
    // from the last.
    pair.counters.clear();
    for (const auto& [counter, value] : run.counters) pair.counters += Format("  {0} {1:.3g}", counter, value.value);
  }

  void RecordTurns(const std::string& name, const Run& run) {
    Pair& pair = m_pairs[name];
    for (const auto& [counter, value] : run.counters) {
      if (counter == kOursSeconds) {
        pair.ours = value.value;
      } else if (counter == kReferenceSeconds) {
        pair.reference = value.value;
      } else {
        pair.counters += Format("  {0} {1:.3g}", counter, value.value);
      }
    }
  }

  // Printing waits until here because the two halves of a pair arrive as separate runs.
  void Finalize() override {
    for (const auto& [name, pair] : m_pairs) {
      const std::string ratio = std::isinf(pair.reference) ? "-" : Format("{0:.2f}", pair.ours / pair.reference);
      GetOutputStream() << Format("{0:<52} {1:>12} {2:>12} {3:>8}{4}\n", name, TimeText(pair.ours),
                                  TimeText(pair.reference), ratio, pair.counters);
    }
  }

  Tessaroc::OrderedMap<std::string, Pair> m_pairs;
  bool m_failed = false;
};

void Register(const std::string& name, Body body) {
  // An empty body registers nothing, which is how a pair goes without its reference.
  if (body) benchmark::RegisterBenchmark(name.c_str(), std::move(body))->UseRealTime()->MinTime(0.2)->Repetitions(3);
}

// Takes a copy to sort and needs at least one value. An even count averages the middle two: 1, 2,
// 10, 20 gives 6.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void RunInTurns(benchmark::State& state, const std::function<Runner()>& setUp, bool withReference, int rounds) {
  std::map<std::string, std::vector<double>> ours;
  std::vector<double> reference;
  for (auto _ : state) {
    // Made inside the loop, so the runner and what it holds are gone before the next benchmark
    // starts.
    const Runner runner = setUp();
    for (int round = 0; round < rounds; ++round) {
      const Bench::Run run = runner(true);
      ours[kOursSeconds].push_back(run.seconds);
      for (const auto& [counter, value] : run.counters) ours[counter].push_back(value);
      // Running the reference right after ours in each round spreads slow changes in the machine's
      // load over both.
      if (withReference) reference.push_back(runner(false).seconds);
    }
    // Manual timing needs a value, but the reporter reads the medians from the counters set below.
    state.SetIterationTime(Median(ours[kOursSeconds]));
  }
  for (const auto& [counter, values] : ours) state.counters[counter] = Median(values);
  if (withReference) state.counters[kReferenceSeconds] = Median(reference);
}

}  // namespace

bool CompareInTurns(const std::string& name, std::function<Runner()> setUp, bool withReference, int rounds) {
  const auto body = [=](benchmark::State& state) {
    try {
      RunInTurns(state, setUp, withReference, rounds);
    } catch (const std::exception& error) {
      // A failed run becomes a benchmark error, which the reporter prints and main turns into exit
      // status 1.
      state.SkipWithError(error.what());
    }
  };
  benchmark::RegisterBenchmark((name + kInTurns).c_str(), body)->UseManualTime()->Iterations(1);
  return true;
}

bool Compare(const std::string& name, Body ours, Body reference) {
  Register(name + "/ours", std::move(ours));
  Register(name + "/reference", std::move(reference));
  // The result only lets a namespace-scope constant do the registering, before main starts.
  return true;
}

AllocationCounter::AllocationCounter(benchmark::State& state) : m_state(state), m_before(allocations) {
  // One flag serves the whole process, so two counters must not overlap: the first to end would
  // stop the other's count.
  counting = true;
}

AllocationCounter::~AllocationCounter() {
  counting = false;
  const auto made = static_cast<double>(allocations - m_before);
  // The library divides this by the iterations: 3,000 allocations over 1,000 iterations show as 3.
  m_state.counters["allocations"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

}  // namespace Bench

// The default new[] calls this too, so arrays are counted. Memory comes from malloc, which is why
// both deletes below use free.
void* operator new(size_t size) {
  if (Bench::counting.load(std::memory_order_relaxed)) ++Bench::allocations;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench::PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.Failed() ? 1 : 0;
}
