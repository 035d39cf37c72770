/*
 * Builds every reading from one shared record: the real clock, or the reading kept by Freeze, plus
 * the total that Advance has skipped. SleepUntil waits on a condition variable that Advance
 * notifies, and Advance then calls the listeners for threads that wait elsewhere.
 */
#include "host/system/clock.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>

#include "base/event.h"
#include "base/global.h"

namespace Host::Clock {
namespace {

using std::chrono::steady_clock;
using std::chrono::system_clock;

struct Source {
  const steady_clock::time_point start = steady_clock::now();
  // Starts above zero so that Monotonic is not 0 even when the clock is read, or frozen, at its
  // very start.
  std::atomic<Duration> skipped{std::chrono::microseconds(1)};
  // A clock frozen before anyone read it stands at its start, so that no real time leaks into it.
  mutable std::atomic<bool> read = false;

  // The two real readings are written once, before `frozen` is set.
  std::atomic<bool> frozen = false;
  steady_clock::time_point frozenAt;
  Date frozenDate;

  std::mutex sleepMutex;
  std::condition_variable_any sleepers;
  std::mutex listenerMutex;
  Tessaroc::Event<void()> advanced;
};

Source& TheSource() { return Tessaroc::Global<Source>(); }

}  // namespace

Duration Monotonic() {
  const Source& source = TheSource();
  if (!source.read.load(std::memory_order_relaxed)) source.read.store(true, std::memory_order_relaxed);
  return (source.frozen ? source.frozenAt : steady_clock::now()) - source.start + source.skipped.load();
}

Date Utc() {
  const Source& source = TheSource();
  return (source.frozen ? source.frozenDate : system_clock::now()) + source.skipped.load();
}

Date Local() {
  const Date now = Utc();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // With an offset of 3600, 12:00 becomes 13:00. DateText then uses gmtime_r, which adds no offset
  // of its own.
  return now + std::chrono::seconds(local.tm_gmtoff);
}

std::string DateText(Date date, const char* format) {
  const std::time_t seconds = system_clock::to_time_t(date);
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  char text[128];
  // strftime returns 0 when the result does not fit in the buffer, so the text is then empty.
  return {text, std::strftime(text, sizeof text, format, &fields)};
}

bool SleepUntil(Duration deadline, std::stop_token stop) {
  Source& source = TheSource();
  std::unique_lock lock(source.sleepMutex);
  while (!stop.stop_requested() && Monotonic() < deadline) {
    // Any change of this value ends the wait, and the loop works out the rest afresh. With 6 s
    // left, an Advance of 2 s wakes the sleeper, which then waits for 4 s.
    const Duration skipped = source.skipped;
    source.sleepers.wait_for(lock, stop, deadline - Monotonic(), [&] { return source.skipped.load() != skipped; });
  }
  return !stop.stop_requested();
}

void Freeze() {
  Source& source = TheSource();
  if (source.frozen) return;
  source.frozenAt = source.read ? steady_clock::now() : source.start;
  source.frozenDate = system_clock::now();
  source.frozen = true;
}

bool IsFrozen() { return TheSource().frozen; }

void Advance(Duration duration) {
  Source& source = TheSource();
  {
    // Without this lock the change could fall between a sleeper's check and its going to sleep,
    // and the notification would be lost.
    const std::lock_guard lock(source.sleepMutex);
    source.skipped = source.skipped.load() + duration;
  }
  source.sleepers.notify_all();
  // Held while the listeners run, so removing one waits until they are done. A listener must
  // therefore not add or remove listeners, nor call Advance.
  const std::lock_guard lock(source.listenerMutex);
  source.advanced();
}

void AddAdvanceListener(Tessaroc::Action listener) {
  const std::lock_guard lock(TheSource().listenerMutex);
  TheSource().advanced.Add(std::move(listener));
}

void RemoveAdvanceListener(const Tessaroc::Action& listener) {
  const std::lock_guard lock(TheSource().listenerMutex);
  TheSource().advanced.Remove(listener);
}

}  // namespace Host::Clock
