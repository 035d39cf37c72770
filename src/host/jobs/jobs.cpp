/*
 * Runs jobs in batches on a few worker threads and on any thread that waits for a handle. Schedule
 * copies the job into a pooled task, which enters the ready list once all tasks it waits for are
 * finished. Runners draw batches from the front task until none is left, and the last one out
 * finishes it, which releases its followers. One mutex guards the lists and the bookkeeping;
 * batches are drawn without it through an atomic counter.
 */
#include "host/jobs/jobs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/global.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"
#include "host/system/platform.h"

namespace Host::Jobs {
namespace {

struct Task {
  uint32_t slot = 0;
  uint64_t serial = 0;  // 0 once it is done.
  Detail::Runner run = nullptr;
  std::vector<std::max_align_t> record;
  int64_t count = 0;
  int64_t batch = 1;
  // The first index not yet handed out. Runners push it past count when they find nothing left,
  // which 64 bits leave room for.
  std::atomic<int64_t> next = 0;
  int waitingFor = 0;
  int runners = 0;
  std::vector<Task*> followers;
};

}  // namespace

/// Waking a thread takes about as long as a small job. So scheduling wakes one worker, and whoever runs a task wakes
/// more only while the work that is left, at its pace so far, is worth it.
class Scheduler {
 public:
  static Scheduler& Get() { return Tessaroc::Global<Scheduler>(); }

  Scheduler() { Lifecycle::AtShutdown({this, &Scheduler::Stop}); }
  ~Scheduler() { Stop(); }

  void SetInline(bool runInline) { m_inline = runInline; }

  Handle Schedule(Detail::Runner run, const void* job, size_t size, int count, int batch,
                  std::span<const Handle> after) {
    std::unique_lock lock(m_mutex);
    Task& task = TakeTask();
    task.run = run;
    // Rounds up to whole units and never shrinks a reused record. With units of 16 bytes, a job of
    // 40 bytes gets 3. The job is copied bytewise, so it must bear that.
    task.record.resize(std::max(task.record.size(), size / sizeof(std::max_align_t) + 1));
    if (job) std::memcpy(task.record.data(), job, size);
    task.count = count;
    task.batch = batch;
    task.next = 0;
    // An earlier task that is done is skipped, as nothing would count waitingFor down again. A
    // handle given twice is counted twice and released twice.
    for (const Handle& earlier : after) {
      if (IsDone(earlier)) continue;
      m_tasks[earlier.m_slot].followers.push_back(&task);
      ++task.waitingFor;
    }
    Handle handle;
    handle.m_slot = task.slot;
    handle.m_serial = task.serial;
    // A task with count 0 finishes right here, so its handle may already be done when it is
    // returned.
    if (task.waitingFor == 0) Release(task);
    if (m_inline || m_stopping) {
      HelpUntilDone(handle, lock);
    } else {
      StartWorkers();
      LeaveToWorkers(lock);
    }
    return handle;
  }

  void Complete(const Handle& handle) {
    std::unique_lock lock(m_mutex);
    HelpUntilDone(handle, lock);
    LeaveToWorkers(lock);
  }

 private:
  /// One thread's share of a task.
  class Run final : public Detail::Batches {
   public:
    Run(Scheduler& scheduler, Task& task) : m_scheduler(scheduler), m_task(task) {}

    bool Next(int& begin, int& end) override {
      // Each runner gets a range of its own from the atomic addition. Relaxed order is enough,
      // because the task's data was published under the mutex.
      const int64_t first = m_task.next.fetch_add(m_task.batch, std::memory_order_relaxed);
      if (first >= m_task.count) return false;
      begin = static_cast<int>(first);
      end = static_cast<int>(std::min(first + m_task.batch, m_task.count));
      // The first batch has no pace to judge by, and m_done would be 0 as a divisor.
      if (m_done > 0) CallForHelp(m_task.count - end);
      m_done += end - begin;
      return true;
    }

   private:
    using Clock = std::chrono::steady_clock;

    void CallForHelp(int64_t left) {
      constexpr std::chrono::microseconds kWorthAWorker(100);
      const std::chrono::duration<double> elapsed = Clock::now() - m_start;
      // With 10 items done in 50 microseconds and 90 left, the rest would take 450 alone. That is
      // worth a first worker from 100 on, a second from 200, and so on, with at most one call per
      // batch.
      if (m_calls == kMostWorkers || elapsed * left / m_done < kWorthAWorker * (m_calls + 1)) return;
      ++m_calls;
      m_scheduler.WakeWorker();
    }

    Scheduler& m_scheduler;
    Task& m_task;
    Clock::time_point m_start = Clock::now();
    int64_t m_done = 0;
    int m_calls = 0;
  };

  static constexpr int kMostWorkers = 7;

  // A finished task has serial 0 and a reused slot has a newer serial, so an old handle matches
  // neither. Needs the mutex.
  bool IsDone(const Handle& handle) const {
    return handle.m_serial == 0 || handle.m_slot >= m_tasks.size() || m_tasks[handle.m_slot].serial != handle.m_serial;
  }

  Task& TakeTask() {
    static constinit uint64_t lastSerial = 0;
    if (m_free.empty()) GrowTasks();
    Task& task = *m_free.back();
    m_free.pop_back();
    task.serial = ++lastSerial;
    return task;
  }

  /// How many tasks are alive at once depends on timing, so there is room to spare from the start.
  void GrowTasks() {
    constexpr int kTasks = 32;
    constexpr size_t kRecordBytes = 512;
    for (int i = 0; i < kTasks; ++i) {
      Task& task = m_tasks.emplace_back();
      task.slot = m_tasks.size() - 1;
      task.record.resize(kRecordBytes / sizeof(std::max_align_t));
      task.followers.reserve(4);
      m_free.push_back(&task);
    }
    // A task is in each list at most once, so after this neither list has to allocate until the
    // pool grows again.
    m_free.reserve(m_tasks.size());
    m_ready.reserve(m_tasks.size());
  }

  void Release(Task& task) {
    // Keeps tasks without items, such as those of Combine with their null runner, out of the ready
    // list, where the runner would be called.
    if (task.count == 0) return Finish(task);
    m_ready.push_back(&task);
  }

  // Runs under the mutex. Clearing the serial is what makes handles count as done. Releasing an
  // empty follower comes back here, so chains of them finish at once.
  void Finish(Task& task) {
    task.serial = 0;
    for (Task* follower : task.followers) {
      if (--follower->waitingFor == 0) Release(*follower);
    }
    task.followers.clear();
    m_free.push_back(&task);
    ++m_finishedCount;
    m_progress.notify_all();
  }

  void WakeWorker() {
    if (!m_inline) m_work.notify_one();
  }

  /// Sees to it that one worker is awake if there is work, and unlocks.
  void LeaveToWorkers(std::unique_lock<std::mutex>& lock) {
    // The exchange stands last so that the flag is set only when a call really follows. A busy
    // worker needs none, since it looks at the ready list again before it sleeps.
    const bool wake = m_busyWorkers == 0 && !m_ready.empty() && !m_inline && !std::exchange(m_workerCalled, true);
    lock.unlock();
    if (wake) WakeWorker();
  }

  /// The last batch on another thread usually ends sooner than this one would wake from a sleep.
  void AwaitProgress(std::unique_lock<std::mutex>& lock) {
    const uint64_t seen = m_finishedCount;
    const auto patience = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    lock.unlock();
    while (m_finishedCount == seen && std::chrono::steady_clock::now() < patience) {
    }
    Relock(lock);
    // Finish raises the count under the mutex, so a finish between this check and the wait cannot
    // be missed. The caller's loop copes with spurious wakeups.
    if (m_finishedCount == seen) m_progress.wait(lock);
  }

  static void Relock(std::unique_lock<std::mutex>& lock) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (lock.try_lock()) return;
    }
    lock.lock();
  }

  void RunReady(std::unique_lock<std::mutex>& lock) {
    Task& task = *m_ready.front();
    // The task stays in the ready list so that others can join it. Counting this runner before
    // unlocking keeps the task from being finished and reused underneath it.
    ++task.runners;
    lock.unlock();
    Run run(*this, task);
    Console::Guard([&] { task.run(task.record.data(), run); });
    Relock(lock);
    // After an exception, batches may be left for the next runner.
    const bool handedOut = task.next >= task.count;
    if (handedOut) std::erase(m_ready, &task);
    if (--task.runners == 0 && handedOut) Finish(task);
  }

  // Takes whatever is ready, not just the wanted task, so a waiting thread may run unrelated jobs.
  void HelpUntilDone(const Handle& handle, std::unique_lock<std::mutex>& lock) {
    while (!IsDone(handle)) m_ready.empty() ? AwaitProgress(lock) : RunReady(lock);
  }

  void StartWorkers() {
    if (!m_workers.empty()) return;
    // Leaves one processor for the scheduling thread: 4 processors give 3 workers, 1 still gives
    // 1, and 16 give 7.
    for (int i = std::clamp(Platform::ProcessorCount() - 1, 1, kMostWorkers); i > 0; --i) {
      m_workers.emplace_back(&Scheduler::Work, this);
    }
  }

  void Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
      m_workerCalled = false;
      ++m_busyWorkers;
      while (!m_ready.empty()) RunReady(lock);
      --m_busyWorkers;
      // Checked only after the ready list is empty, so ready work is still run on shutdown.
      if (m_stopping) return;
      m_work.wait(lock);
    }
  }

  void Stop() {
    {
      const std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_work.notify_all();
    // Joins without the mutex, which the workers need in order to leave. The exchange leaves an
    // empty list, so a second Stop joins nothing.
    for (std::thread& worker : std::exchange(m_workers, {})) worker.join();
  }

  std::mutex m_mutex;
  std::condition_variable m_work;
  std::condition_variable m_progress;
  // A deque, because the other lists and the followers hold pointers that must survive growth.
  std::deque<Task> m_tasks;
  std::vector<Task*> m_free;
  std::vector<Task*> m_ready;
  std::vector<std::thread> m_workers;
  int m_busyWorkers = 0;
  bool m_workerCalled = false;
  // Atomic because AwaitProgress polls it without the mutex.
  std::atomic<uint64_t> m_finishedCount = 0;
  std::atomic<bool> m_inline = false;
  bool m_stopping = false;
};

void Handle::Complete() const {
  if (m_serial != 0) Scheduler::Get().Complete(*this);
}

Handle Detail::Schedule(Runner run, const void* job, size_t size, int count, int batch, std::span<const Handle> after) {
  // A batch of 0 would never move the counter forward, and the runners would not come to an end.
  if (count < 0 || batch < 1) throw Tessaroc::ArgumentOutOfRangeError("a job needs a count from 0 and a batch from 1");
  return Scheduler::Get().Schedule(run, job, size, count, batch, after);
}

// A task without items that finishes with the last of the handles, or at once when there are none.
Handle Combine(std::initializer_list<Handle> handles) { return Detail::Schedule(nullptr, nullptr, 0, 0, 1, handles); }

void SetInline(bool runInline) { Scheduler::Get().SetInline(runInline); }

}  // namespace Host::Jobs
