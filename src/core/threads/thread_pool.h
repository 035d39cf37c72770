#pragma once

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

#include "base/global.h"
#include "base/locked_queue.h"
#include "core/threads/thread_task.h"

namespace Tessaroc::ThreadPool::Runtime {

/// Runs tasks on workers in the order of adding, and hands their start and finish back to the main thread.
/// Main thread only, except where said. The application's end waits for tasks that are running.
class ThreadPool {
 public:
  using Task = std::shared_ptr<ThreadTask>;

  static ThreadPool& Instance() { return Global<ThreadPool>(); }
  /// Any thread.
  static bool HasInstance();

  ~ThreadPool();

  /// Starts five more workers.
  void ReStart();

  /// Tells the workers to stop after their current task, without waiting. Queued tasks and undelivered callbacks stay.
  void Close();
  bool IsClose() const;

  /// Once a frame: delivers up to 8 OnStart, then up to 8 Finish. So a Finish may precede its own OnStart.
  void Update();

  // Any thread.
  void AddTask(Task task);
  void AddToStartList(Task task) {
    if (task) m_started.Push(std::move(task));
  }
  void AddToFinishList(Task task) {
    if (task) m_finished.Push(std::move(task));
  }

 private:
  friend Access;
  struct WorkerThread;

  ThreadPool();
  static Task Pop(LockedQueue<Task>& list);
  void Work(const std::stop_token& stop);
  void Run(const Task& task);
  void JoinAll();

  // Each list has its own lock, and no code holds two.
  std::mutex m_waitingMutex;  // guards m_waiting
  std::condition_variable_any m_taskAdded;
  std::deque<Task> m_waiting;
  LockedQueue<Task> m_started;
  LockedQueue<Task> m_finished;
  std::list<WorkerThread> m_workers;
};

}  // namespace Tessaroc::ThreadPool::Runtime
