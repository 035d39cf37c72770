/*
 * Runs one I/O context on one thread, both made with the global on first use. Callers share
 * ownership of the context and of the count of delays, so neither depends on the thread still
 * being there. Stopping waits a bounded time for the count to reach zero, then stops the context
 * and joins the thread.
 */
#include "host/net/io_thread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <condition_variable>
#include <thread>

#include "base/global.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"

namespace Host::Detail {
namespace {

// Real time, since nobody steps the host's clock while the application ends.
constexpr auto kLongestStopDelay = std::chrono::seconds(5);

struct StopDelays {
  void Add(int change) {
    {
      const std::lock_guard lock(mutex);
      count += change;
    }
    if (change < 0) ended.notify_all();
  }

  void Await() {
    std::unique_lock lock(mutex);
    ended.wait_for(lock, kLongestStopDelay, [this] { return count == 0; });
  }

  std::mutex mutex;  ///< Guards the count.
  std::condition_variable ended;
  int count = 0;
};

/// Let go, it ends one delay. It may outlive the thread.
struct StopDelay {
  explicit StopDelay(std::shared_ptr<StopDelays> delays) : delays(std::move(delays)) { this->delays->Add(1); }
  ~StopDelay() { delays->Add(-1); }

  const std::shared_ptr<StopDelays> delays;
};

struct IoThread : Tessaroc::Trackable {
  IoThread() { Lifecycle::AtShutdown({this, &IoThread::Stop}); }
  ~IoThread() { Stop(); }

  void Run() const {
    // Without the guard, run would stop the context once no work was left, and the thread would
    // end early.
    const auto keepRunning = boost::asio::make_work_guard(*context);
    while (!context->stopped()) Console::Guard([&] { context->run(); });
  }

  void Stop() {
    // A second call, such as the destructor's after shutdown, finds the context stopped and does
    // not wait again.
    if (!context->stopped()) delays->Await();
    context->stop();
    if (thread.joinable()) thread.join();
  }

  const std::shared_ptr<boost::asio::io_context> context = std::make_shared<boost::asio::io_context>(1);
  const std::shared_ptr<StopDelays> delays = std::make_shared<StopDelays>();
  // Declared last, since the thread starts at once and uses the context.
  std::thread thread{&IoThread::Run, this};
};

}  // namespace

std::shared_ptr<boost::asio::io_context> IoContext() { return Tessaroc::Global<IoThread>().context; }

std::shared_ptr<void> DelayStop() { return std::make_shared<StopDelay>(Tessaroc::Global<IoThread>().delays); }

}  // namespace Host::Detail
