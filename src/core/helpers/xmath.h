#pragma once

#include <vector>

#include "host/system/math.h"

namespace Framework::Utils::XMath {

/// UTC seconds since 1970.
double GetTimeStamp();

/// `max` is exclusive for integers and inclusive for floats. Main thread only.
int Random(int min, int max);
float Random(float min, float max);

/// Tests the lower bound first, so the bounds may be reversed.
template <class Number>
constexpr Number Clamp(Number value, Number min, Number max) {
  return value < min ? min : value > max ? max : value;
}

/// A point of the quadratic curve whose control point lies half the ends' distance along `dir` from the start.
Host::Vec3 BezierLerp(Host::Vec3 startPoint, Host::Vec3 endPoint, Host::Vec3 dir, float t);

/// At least 2 points of a quadratic curve that straightens as `passedTime` goes from 0 to 1.
std::vector<Host::Vec3> GetBezierPointsUseQuadratic(Host::Vec3 startPoint, Host::Vec3 endPoint, Host::Vec3 dir,
                                                    int count, float passedTime);

}  // namespace Framework::Utils::XMath
