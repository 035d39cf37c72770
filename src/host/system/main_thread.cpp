#include "host/system/main_thread.h"

#include <unistd.h>

#include <deque>
#include <mutex>

#include "base/global.h"
#include "host/system/console.h"

namespace Host::MainThread {
namespace {

struct Mailbox {
  std::mutex mutex;
  std::deque<Tessaroc::Action> posted;
};

}  // namespace

bool IsCurrent() {
  thread_local const bool isMain = gettid() == getpid();
  return isMain;
}

void Post(Tessaroc::Action work) {
  Mailbox& mailbox = Tessaroc::Global<Mailbox>();
  const std::lock_guard lock(mailbox.mutex);
  mailbox.posted.push_back(std::move(work));
}

void RunPosted() {
  Mailbox& mailbox = Tessaroc::Global<Mailbox>();
  std::unique_lock lock(mailbox.mutex);
  // One at a time, so that the order holds when posted work itself waits and calls this again.
  for (size_t left = mailbox.posted.size(); left > 0 && !mailbox.posted.empty(); --left) {
    Tessaroc::Action work = std::move(mailbox.posted.front());
    mailbox.posted.pop_front();
    lock.unlock();
    Console::Guard(work);
    work = nullptr;
    lock.lock();
  }
}

}  // namespace Host::MainThread
