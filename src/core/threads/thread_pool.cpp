#include "core/threads/thread_pool.h"

#include <thread>

#include "core/logging/logger.h"
#include "host/system/lifecycle.h"

namespace Tessaroc::ThreadPool::Runtime {
namespace {

constexpr LazyLogger<"WorkerThread"> kLog;
constexpr int kWorkersPerStart = 5;
constexpr int kCallbacksPerUpdate = 8;

struct Existence {
  std::atomic<bool> made = false;
};

}  // namespace

struct ThreadPool::WorkerThread {
  explicit WorkerThread(ThreadPool& pool)
      : thread([this, &pool](const std::stop_token& stop) {
          pool.Work(stop);
          ended = true;
        }) {}

  /// The worker ends after its current task.
  void CloseThread() { thread.request_stop(); }

  std::atomic<bool> ended = false;
  std::jthread thread;
};

ThreadPool::ThreadPool() {
  Global<Existence>().made = true;
  Host::Lifecycle::AtShutdown({this, &ThreadPool::JoinAll});
}

ThreadPool::~ThreadPool() { JoinAll(); }

bool ThreadPool::HasInstance() { return Global<Existence>().made; }

void ThreadPool::ReStart() {
  m_workers.remove_if([](const WorkerThread& worker) { return worker.ended.load(); });
  for (int i = 0; i < kWorkersPerStart; ++i) m_workers.emplace_back(*this);
}

void ThreadPool::Close() {
  for (WorkerThread& worker : m_workers) worker.CloseThread();
}

bool ThreadPool::IsClose() const {
  return m_workers.empty() || m_workers.back().thread.get_stop_token().stop_requested();
}

void ThreadPool::JoinAll() {
  Close();
  m_workers.clear();
}

void ThreadPool::Update() {
  Task task;
  for (int i = 0; i < kCallbacksPerUpdate && (task = Pop(m_started)); ++i) task->OnStart();
  for (int i = 0; i < kCallbacksPerUpdate && (task = Pop(m_finished)); ++i) task->Finish(false);
}

void ThreadPool::AddTask(Task task) {
  if (!task) return;
  {
    const std::lock_guard lock(m_waitingMutex);
    m_waiting.push_back(std::move(task));
  }
  // All, because the one that a single notice wakes may be a worker that is closing.
  m_taskAdded.notify_all();
}

ThreadPool::Task ThreadPool::Pop(LockedQueue<Task>& list) { return list.TryPop().value_or(nullptr); }

void ThreadPool::Work(const std::stop_token& stop) {
  while (true) {
    std::unique_lock lock(m_waitingMutex);
    m_taskAdded.wait(lock, stop, [&] { return !m_waiting.empty(); });
    if (stop.stop_requested()) return;
    const Task task = std::move(m_waiting.front());
    m_waiting.pop_front();
    lock.unlock();
    if (!task->IsStop) Run(task);
  }
}

void ThreadPool::Run(const Task& task) {
  try {
    AddToStartList(task);
    task->Process();
    AddToFinishList(task);
  } catch (const std::exception& error) {
    kLog->WarnFormat("exception:{0}, stack:", error.what());
  } catch (...) {
    kLog->Warn("exception:, stack:");
  }
}

}  // namespace Tessaroc::ThreadPool::Runtime
