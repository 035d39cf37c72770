#pragma once

#include <array>
#include <optional>

#include "host/system/math.h"

// Outlines as a camera at the origin sees them. A point is (x, y, depth), or (across, depth) in a plane that holds the
// view's axis. Where a point does not exist its coordinates are non-numbers, which fail every later test.
namespace Tessaroc::Rendering::Tiling {

using Host::Vec2;
using Host::Vec3;

template <class T>
using Pair = std::array<T, 2>;

/// Below this, a divisor loses so much precision that its result cannot be trusted.
inline constexpr float kDegenerate = 0.001f;

inline float square(float x) { return x * x; }

struct Circle {
  Vec3 At(Vec2 uv) const { return center + uv.x * u + uv.y * v; }

  Vec3 center;
  Vec3 u;  ///< With v, unit axes at right angles.
  Vec3 v;
  float radius;
};

/// Its rays from the apex run along axis + slope * (u cos t + v sin t).
struct Cone {
  Vec3 apex;
  Vec3 axis;
  Vec3 u;
  Vec3 v;
  float slope;
};

/// The outermost points of a circle beyond the near plane, the positive side first. `clipRadius` is half its chord on
/// that plane.
Pair<Vec2> GetSphereHorizon(Vec2 center, float radius, float near, float clipRadius);

/// Where a sphere's circle on the near plane has the height y * near.
Pair<Vec3> GetSphereClipPoints(Vec3 center, float near, float clipRadius, float y);

/// The leftmost and rightmost points of a sphere beyond the near plane, in the plane of height y * depth.
Pair<Vec3> GetSphereYPlaneHorizon(Vec3 center, float radius, float near, float clipRadius, float y);

/// Where the lines of sight touch a circle that is seen along one axis, as coordinates along u and v. Nothing for a
/// degenerate view.
std::optional<Pair<Vec2>> GetProjectedCircleHorizon(Vec2 center, float radius, Vec2 u, Vec2 v);

/// Where a circle meets the plane dot(point, normal) = distance.
std::optional<Pair<Vec3>> IntersectCirclePlane(const Circle& circle, Vec3 normal, float distance);
inline auto GetCircleClipPoints(const Circle& circle, float near) {
  return IntersectCirclePlane(circle, {0, 0, 1}, near);
}
inline auto IntersectCircleYPlane(float y, const Circle& circle) { return IntersectCirclePlane(circle, {0, 1, -y}, 0); }

/// The two sides of a cone's outline, from its apex and of length `range`. Nothing when the camera is inside the cone
/// or its mirror image.
std::optional<Pair<Vec3>> GetConeSideTangentPoints(const Cone& cone, float range);

/// The angles at which the cone's section by a plane of one depth turns back, along `axis` (0 for x, 1 for y). Nothing
/// for a degenerate view.
std::optional<Pair<float>> FindNearConicTangentTheta(const Cone& cone, int axis);

/// The angles at which the cone's section by the near plane has the height y.
Pair<float> FindNearConicYTheta(float near, const Cone& cone, float y);

/// Where the cone's ray of that angle meets the near plane.
Vec3 EvaluateNearConic(float near, const Cone& cone, float theta);

}  // namespace Tessaroc::Rendering::Tiling
