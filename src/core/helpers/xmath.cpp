/*
 * Wraps the host's clock and random numbers, and computes points on quadratic Bezier curves. Both
 * curve functions differ only in where they put the control point.
 */
#include "core/helpers/xmath.h"

#include "host/system/clock.h"
#include "host/system/random.h"

namespace Framework::Utils::XMath {

using Host::Vec3;

namespace {

Vec3 Quadratic(Vec3 start, Vec3 control, Vec3 end, float t) {
  return (1 - t) * (1 - t) * start + 2 * t * (1 - t) * control + t * t * end;
}

}  // namespace

double GetTimeStamp() { return Host::Clock::ToSeconds(Host::Clock::Utc().time_since_epoch()); }

int Random(int min, int max) { return Host::Random::Range(min, max); }
float Random(float min, float max) { return Host::Random::Range(min, max); }

Vec3 BezierLerp(Vec3 startPoint, Vec3 endPoint, Vec3 dir, float t) {
  // From (0,0,0) to (4,0,0) with `dir` (0,1,0) the control point is (0,2,0), and t = 0.5 gives
  // (1,1,0).
  return Quadratic(startPoint, startPoint + dir * (glm::distance(startPoint, endPoint) * 0.5f), endPoint, t);
}

std::vector<Vec3> GetBezierPointsUseQuadratic(Vec3 startPoint, Vec3 endPoint, Vec3 dir, int count, float passedTime) {
  const Vec3 far = startPoint + dir * glm::distance(startPoint, endPoint);
  // Slides the control point from `far` to the midpoint of the ends, where the curve becomes a
  // straight line.
  const Vec3 control = far + Clamp(passedTime, 0.0f, 1.0f) * ((startPoint + endPoint) / 2.0f - far);
  // A count of 5 gives t = 0, 0.25, 0.5, 0.75 and 1. The minimum of 2 keeps the division below
  // from being by zero.
  const int last = std::max(count, 2) - 1;
  std::vector<Vec3> points;
  for (int i = 0; i <= last; ++i)
    points.push_back(Quadratic(startPoint, control, endPoint, static_cast<float>(i) / last));
  return points;
}

}  // namespace Framework::Utils::XMath
