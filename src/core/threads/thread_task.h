#pragma once

#include <atomic>

#include "base/event.h"

namespace Tessaroc::ThreadPool::Runtime {

/// A task carries one, but the pool keeps to the order of its queue.
enum class ThreadTaskPriority { Urgent, Ordinary, Low };

/// A unit of work. Process runs on a worker, possibly while OnStart runs on the main thread.
class ThreadTask {
 public:
  using OnCallback = Event<void(ThreadTask&)>;

  virtual ~ThreadTask() = default;

  /// For the task's owner: the pool never calls it.
  virtual void Init() { OnInit(*this); }
  /// When it throws, the task gets no Finish.
  virtual void Process() { OnProcess(*this); }
  virtual void Finish(bool /*isByClose*/) { (IsError ? OnError : OnFinishProcess)(*this); }
  virtual void OnStart() { OnStartProcess(*this); }
  /// Drops a task that no worker has taken yet.
  virtual void Stop(bool /*callByFinish*/) { IsStop = true; }

  void Error() { IsError = true; }

  OnCallback OnInit;
  OnCallback OnProcess;
  OnCallback OnFinishProcess;
  OnCallback OnError;
  OnCallback OnStartProcess;
  std::atomic<bool> IsStop = false;
  std::atomic<bool> IsError = false;
  ThreadTaskPriority _Priority = ThreadTaskPriority::Urgent;
};

}  // namespace Tessaroc::ThreadPool::Runtime
