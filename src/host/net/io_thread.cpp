#include "host/net/io_thread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <thread>

#include "base/global.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"

namespace Host::Detail {
namespace {

struct IoThread : Tessaroc::Trackable {
  IoThread() { Lifecycle::AtShutdown({this, &IoThread::Stop}); }
  ~IoThread() { Stop(); }

  void Run() const {
    const auto keepRunning = boost::asio::make_work_guard(*context);
    while (!context->stopped()) Console::Guard([&] { context->run(); });
  }

  void Stop() {
    context->stop();
    if (thread.joinable()) thread.join();
  }

  const std::shared_ptr<boost::asio::io_context> context = std::make_shared<boost::asio::io_context>(1);
  std::thread thread{&IoThread::Run, this};
};

}  // namespace

std::shared_ptr<boost::asio::io_context> IoContext() { return Tessaroc::Global<IoThread>().context; }

}  // namespace Host::Detail
