#pragma once

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

#include "base/global.h"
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
  void AddToStartList(Task task) { Push(m_started, std::move(task)); }
  void AddToFinishList(Task task) { Push(m_finished, std::move(task)); }

 private:
  friend Access;
  struct WorkerThread;

  ThreadPool();
  void Push(std::deque<Task>& list, Task task);
  Task Pop(std::deque<Task>& list);
  void Work(const std::stop_token& stop);
  void Run(const Task& task);
  void JoinAll();

  std::mutex m_mutex;
  std::condition_variable_any m_taskAdded;
  std::deque<Task> m_waiting;
  std::deque<Task> m_started;
  std::deque<Task> m_finished;
  std::list<WorkerThread> m_workers;
};

}  // namespace Tessaroc::ThreadPool::Runtime
