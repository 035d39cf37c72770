/*
 * Runs tasks through the one shared pool and counts how they end, pumping Update from the test
 * thread until the expected counts are reached. Tasks made by MakeTask report through callbacks
 * that raise the fixture's counters, while their work runs as OnProcess. The cases cover closing
 * and restarting amid concurrent adds, tasks that stop, fail or throw, and how many callbacks one
 * Update delivers.
 */
#include "core/threads/thread_pool.h"

#include <gmock/gmock.h>

#include <thread>

#include "support/recorded_log.h"
#include "support/test_app.h"

namespace Tessaroc::ThreadPool::Runtime {
namespace {

class Pool : public testing::Test {
 protected:
  ThreadPool::Task MakeTask(ThreadTask::OnCallback::Listener work = {}) {
    const auto task = std::make_shared<ThreadTask>();
    task->OnProcess.Add(std::move(work));
    task->OnStartProcess.Add([this](ThreadTask&) { ++started; });
    task->OnFinishProcess.Add([this](ThreadTask&) { ++finished; });
    task->OnError.Add([this](ThreadTask&) { ++failed; });
    return task;
  }

  bool PumpUntil(const std::function<bool()>& done) {
    return app.StepUntil([&] {
      pool.Update();
      return done();
    });
  }

  int started = 0, finished = 0, failed = 0;
  Testing::TestApp app;
  ThreadPool& pool = ThreadPool::Instance();
};

TEST_F(Pool, LosesNoTaskAcrossClosesWhileSeveralThreadsAdd) {
  std::atomic<int> processed = 0;
  // The threads capture the counter above by reference, so they are declared after it and join
  // before it goes.
  std::vector<std::jthread> producers;
  for (int i = 0; i < 4; ++i) {
    producers.emplace_back([&] {
      for (int n = 0; n < 100; ++n) pool.AddTask(MakeTask([&](ThreadTask&) { ++processed; }));
    });
  }
  for (int i = 0; i < 5; ++i) {
    pool.Close();
    EXPECT_TRUE(pool.IsClose());
    pool.ReStart();
  }
  ASSERT_TRUE(PumpUntil([&] { return started == 400 && finished == 400; }));
  EXPECT_EQ(processed, 400);
}

TEST_F(Pool, StoppedFailedAndThrowingTasksEndEachInTheirWay) {
  Testing::LogToConsole();
  const auto stopped = MakeTask();
  stopped->Stop(false);
  pool.AddTask(stopped);
  pool.AddTask(MakeTask([](ThreadTask& task) { task.Error(); }));
  pool.AddTask(MakeTask([](ThreadTask&) { throw IoError("boom"); }));
  pool.AddTask(MakeTask([](ThreadTask&) { throw 1; }));
  pool.ReStart();
  // Of four tasks the stopped one never starts, which leaves 3 starts. Error() gives the one
  // failure, and the two throws show up in the log alone.
  ASSERT_TRUE(PumpUntil([&] {
    return started == 3 && failed == 1 && app.Logged("exception:boom, stack:") && app.Logged("exception:, stack:");
  }));
  EXPECT_EQ(finished, 0);
}

TEST_F(Pool, DeliversEightOfEachKindAFrame) {
  for (int i = 0; i < 20; ++i) {
    pool.AddToStartList(MakeTask());
    pool.AddToFinishList(MakeTask());
  }
  pool.Update();
  EXPECT_EQ(std::pair(started, finished), std::pair(8, 8));
}

}  // namespace
}  // namespace Tessaroc::ThreadPool::Runtime
