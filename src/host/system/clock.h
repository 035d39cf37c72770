#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

#include "base/delegate.h"

/// The real clocks, for any thread. A test can stop them and move them by hand.
namespace Host::Clock {

using Duration = std::chrono::nanoseconds;
using Date = std::chrono::system_clock::time_point;

constexpr Duration FromSeconds(double seconds) {
  return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}
constexpr double ToSeconds(Duration duration) { return std::chrono::duration<double>(duration).count(); }

/// Time since the start. Never 0, so 0 can stand for "not yet".
Duration Monotonic();
inline double RealTimeSinceStart() { return ToSeconds(Monotonic()); }

Date Utc();

/// Utc() moved by the time zone's offset: read it as a calendar date without a zone.
Date Local();

/// Writes a date as it stands, in a format of strftime such as "%Y-%m-%d %H:%M:%S".
std::string DateText(Date date, const char* format);

/// Waits on this clock, so Advance shortens the wait. False when it was stopped first. Not for the main thread.
bool SleepUntil(Duration deadline, std::stop_token stop = {});

/// From now on the clocks move only by Advance. Frozen before its first reading, the monotonic one stays at its start.
void Freeze();
bool IsFrozen();
void Advance(Duration duration);

/// For threads that wait for a deadline in their own way. A listener runs on the advancing thread and should only wake
/// its own; it is not running, and never runs again, once it has been removed.
void AddAdvanceListener(Tessaroc::Action listener);
void RemoveAdvanceListener(const Tessaroc::Action& listener);

}  // namespace Host::Clock
