/*
 * Advances one shared set of times from the monotonic clock, once per BeginFrame; the getters only
 * return what that call left behind.
 */
#include "host/system/frame_time.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/errors.h"
#include "base/global.h"
#include "host/system/clock.h"

namespace Host::FrameTime {
namespace {

struct Times {
  Clock::Duration lastReading{};
  int64_t count = 0;
  int64_t fixedSteps = 0;
  double now = 0;
  float delta = 0;
  float unscaledDelta = 0;
  float smoothDelta = 0;
  float scale = 1;
};

Times& TheTimes() { return Tessaroc::Global<Times>(); }

}  // namespace

int64_t Count() { return TheTimes().count; }
float Delta() { return TheTimes().delta; }
double Now() { return TheTimes().now; }
float SmoothDelta() { return TheTimes().smoothDelta; }
float UnscaledDelta() { return TheTimes().unscaledDelta; }
float Scale() { return TheTimes().scale; }

void SetScale(float scale) {
  // A negative scale would turn Now back and make the count of due steps negative.
  if (!std::isfinite(scale) || scale < 0) throw Tessaroc::ArgumentOutOfRangeError("the time scale must be 0 or more");
  TheTimes().scale = scale;
}

int BeginFrame() {
  constexpr double kLongestFrame = 1.0 / 3;
  Times& times = TheTimes();
  const Clock::Duration reading = Clock::Monotonic();
  // The exchange makes this reading the start of the next frame. The first frame is measured from
  // the clock's zero.
  const double real = Clock::ToSeconds(reading - std::exchange(times.lastReading, reading));
  const double scaled = (Clock::IsFrozen() ? real : std::min(real, kLongestFrame)) * times.scale;

  times.unscaledDelta = static_cast<float>(real);
  times.delta = static_cast<float>(scaled);
  times.now += scaled;
  // Moves a fifth of the way to the new delta: from 0.020, a frame of 0.030 gives 0.022.
  times.smoothDelta = times.count == 0 ? times.delta : std::lerp(times.smoothDelta, times.delta, 0.2f);
  ++times.count;

  // Counted from the total, so fractions of a step carry over: at 0.05 s two steps are due in all,
  // at 0.07 s three, and that frame returns 1.
  const auto due = static_cast<int64_t>(times.now / kFixedDelta);
  return static_cast<int>(due - std::exchange(times.fixedSteps, due));
}

}  // namespace Host::FrameTime
