/*
 * Keeps actions from any thread in one locked queue and runs them in order on the thread that
 * calls Drain.
 */
#include "sdk/bridge/callback_queue.h"

#include <deque>
#include <mutex>

#include "base/global.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc::CallbackQueue {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<Action> actions;
};

}  // namespace

void Enqueue(Action action) {
  if (!action) return SdkLog::Debug("synMainThread enqueue action is null");
  Queue& queue = Global<Queue>();
  const std::lock_guard lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

void Drain() {
  Queue& queue = Global<Queue>();
  while (true) {
    std::unique_lock lock(queue.mutex);
    const size_t count = queue.actions.size();
    if (count == 0) return;
    const Action action = std::move(queue.actions.front());
    queue.actions.pop_front();
    // Unlocked before the action runs, because it may call Enqueue, and locking a std::mutex twice
    // on one thread is undefined.
    lock.unlock();

    SdkLog::Debug("synMainThread actionTaskQueue.Count:{0}", count);
    SdkLog::Debug("synMainThread get action");
    action();
  }
}

}  // namespace Tessaroc::CallbackQueue
