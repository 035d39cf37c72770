/*
 * Checks that parallel jobs respect their dependencies, give equal results on workers and inline,
 * and outlive an exception in one batch.
 */
#include "host/jobs/jobs.h"

#include <numeric>

#include "support/test_app.h"

namespace {

using namespace Host;

/// Its result is only right when no other worker shares its scratch value.
struct MultiplyAdd {
  void Execute(int i) {
    scratch = from[i] * factor;
    to[i] += scratch;
  }

  // The spans own nothing, so the vectors behind them have to live until the job is completed.
  std::span<const int> from;
  std::span<int> to;
  int factor;
  int scratch = 0;
};

TEST(Jobs, ADiamondGivesTheSameOnWorkersAndInline) {
  Testing::TestApp app;
  for (const bool runInline : {false, true}) {
    Jobs::SetInline(runInline);
    // No items, one item, one short of a batch of 32, and many batches.
    for (const int count : {0, 1, 31, 5000}) {
      std::vector<int> source(count), left(count), right(count), sum(count);
      std::iota(source.begin(), source.end(), 0);
      const Jobs::Handle both = Jobs::Combine({Jobs::ScheduleParallel(MultiplyAdd{source, left, 2}, count, 32),
                                               Jobs::ScheduleParallel(MultiplyAdd{source, right, 3}, count, 1)});
      const Jobs::Handle first = Jobs::ScheduleParallel(MultiplyAdd{left, sum, 1}, count, 7, both);
      // Both jobs add to `sum`, so this one has to wait for the first: 2i + 3i * 10 = 32i.
      const Jobs::Handle last = Jobs::ScheduleParallel(MultiplyAdd{right, sum, 10}, count, 7, first);
      // Inline jobs have run by the time they are scheduled, so the sums are right before
      // Complete.
      for (int i = 0; runInline && i < count; ++i) ASSERT_EQ(sum[i], 32 * i);
      last.Complete();
      // Completing a job twice is allowed.
      last.Complete();
      for (int i = 0; i < count; ++i) ASSERT_EQ(sum[i], 32 * i);
    }
  }
}

TEST(Jobs, AnExceptionIsLoggedAndTheOtherBatchesRun) {
  struct Picky {
    void Execute(int i) const { i == 3 ? throw std::runtime_error("three") : done[i] = 1; }
    std::span<int> done;
  };
  Testing::TestApp app;
  std::vector<int> done(100);
  // With batches of one item, the exception costs only item 3, which leaves 99 of 100.
  Jobs::ScheduleParallel(Picky{done}, 100, 1).Complete();
  EXPECT_EQ(std::accumulate(done.begin(), done.end(), 0), 99);
  EXPECT_TRUE(app.Logged("three"));
  EXPECT_THROW((void)Jobs::ScheduleParallel(Picky{done}, -1, 1), Tessaroc::ArgumentOutOfRangeError);
}

}  // namespace
