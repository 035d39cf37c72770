#include "render/lights/tiling_geometry.h"

#include <cfloat>

namespace Tessaroc::Rendering::Tiling {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// Where the lines from the origin touch a circle: first the one to the left of its centre.
Pair<Vec2> Tangents(Vec2 center, float radius) {
  const float distanceSquared = glm::dot(center, center);
  const float length = std::sqrt(distanceSquared - square(radius));
  const Vec2 along = center * (length * length / distanceSquared);
  const Vec2 aside = Vec2(-center.y, center.x) * (length * radius / distanceSquared);
  return {along + aside, along - aside};
}

/// The points of a circle about the origin where dot(point, normal) = distance.
std::optional<Pair<Vec2>> IntersectCircleLine(float radius, Vec2 normal, float distance) {
  const float lengthSquared = glm::dot(normal, normal);
  const float halfChordSquared = square(radius) * lengthSquared - square(distance);
  if (!(halfChordSquared >= 0 && lengthSquared > 0)) return std::nullopt;
  const Vec2 foot = normal * (distance / lengthSquared);
  const Vec2 along = Vec2(-normal.y, normal.x) * (std::sqrt(halfChordSquared) / lengthSquared);
  return Pair<Vec2>{foot + along, foot - along};
}

}  // namespace

Pair<Vec2> GetSphereHorizon(Vec2 center, float radius, float near, float clipRadius) {
  Pair<Vec2> ends{Vec2(-FLT_MAX, 1), Vec2(FLT_MAX, 1)};
  if (center.y - radius < near) ends = {Vec2(center.x + clipRadius, near), Vec2(center.x - clipRadius, near)};
  for (const Vec2 tangent : Tangents(center, radius)) {
    if (!(tangent.y >= near)) continue;
    // The candidates lie at different depths, so they are compared as they appear.
    if (ends[0].x / ends[0].y < tangent.x / tangent.y) ends[0] = tangent;
    if (tangent.x / tangent.y < ends[1].x / ends[1].y) ends[1] = tangent;
  }
  return ends;
}

Pair<Vec3> GetSphereClipPoints(Vec3 center, float near, float clipRadius, float y) {
  const float halfChord = std::sqrt(square(clipRadius) - square(near * y - center.y));
  return {Vec3(center.x - halfChord, near * y, near), Vec3(center.x + halfChord, near * y, near)};
}

Pair<Vec3> GetSphereYPlaneHorizon(Vec3 center, float radius, float near, float clipRadius, float y) {
  Pair<Vec3> ends = GetSphereClipPoints(center, near, clipRadius, y);
  const Vec2 ahead = glm::normalize(Vec2(y, 1));
  const float sectionRadius = std::sqrt(square(radius) - square(center.y * ahead.y - center.z * ahead.x));
  const Pair<Vec2> tangents = Tangents({center.x, center.y * ahead.x + center.z * ahead.y}, sectionRadius);
  for (const int side : {0, 1}) {
    const Vec3 tangent(tangents[side].x, ahead * tangents[side].y);
    if (tangent.z >= near) ends[side] = tangent;
  }
  return ends;
}

std::optional<Pair<Vec2>> GetProjectedCircleHorizon(Vec2 center, float radius, Vec2 u, Vec2 v) {
  const float lengthV = glm::length(v);
  if (lengthV < 1e-6f) return Pair<Vec2>{Vec2(radius, 0), Vec2(-radius, 0)};
  const float lengthU = glm::length(u);
  const Vec2 camera(-glm::dot(u / lengthU, center), -glm::dot(v / lengthV, center));
  if (std::abs(camera.y) <= kDegenerate) return std::nullopt;

  // The tangents touch the ellipse on the camera's polar line, which is scaled back here to meet the circle.
  const Vec2 normal(camera.x / lengthU, camera.y / lengthV);
  return IntersectCircleLine(radius, normal, square(radius)).value_or(Pair<Vec2>{Vec2(NAN), Vec2(NAN)});
}

std::optional<Pair<Vec3>> IntersectCirclePlane(const Circle& circle, Vec3 normal, float distance) {
  const auto points = IntersectCircleLine(circle.radius, {glm::dot(circle.u, normal), glm::dot(circle.v, normal)},
                                          distance - glm::dot(circle.center, normal));
  if (!points) return std::nullopt;
  return Pair<Vec3>{circle.At((*points)[0]), circle.At((*points)[1])};
}

std::optional<Pair<Vec3>> GetConeSideTangentPoints(const Cone& cone, float range) {
  // A side of the outline is a ray whose tangent plane holds the camera.
  const Vec3 toCamera = -cone.apex;
  const auto directions = IntersectCircleLine(1, {glm::dot(toCamera, cone.u), glm::dot(toCamera, cone.v)},
                                              cone.slope * glm::dot(toCamera, cone.axis));
  if (!directions) return std::nullopt;
  const Circle unitSection{cone.axis, cone.u * cone.slope, cone.v * cone.slope};
  return Pair<Vec3>{glm::normalize(unitSection.At((*directions)[0])) * range,
                    glm::normalize(unitSection.At((*directions)[1])) * range};
}

std::optional<Pair<float>> FindNearConicTangentTheta(const Cone& cone, int axis) {
  const Vec2 d(cone.axis[axis], cone.axis.z);
  const Vec2 u(cone.u[axis], cone.u.z);
  const Vec2 v(cone.v[axis], cone.v.z);
  const float divisor = Cross(d, v) - cone.slope * Cross(u, v);
  if (std::abs(divisor) <= kDegenerate) return std::nullopt;
  const float root = std::sqrt(square(Cross(d, u)) + square(Cross(d, v)) - square(cone.slope * Cross(u, v)));
  return Pair<float>{2 * std::atan((root - Cross(d, u)) / divisor), 2 * std::atan((-root - Cross(d, u)) / divisor)};
}

Pair<float> FindNearConicYTheta(float near, const Cone& cone, float y) {
  const Vec3 normal(0, near - cone.apex.z, cone.apex.y - y);
  const float a = cone.slope * glm::dot(normal, cone.u);
  const float b = cone.slope * glm::dot(normal, cone.v);
  const float c = glm::dot(normal, cone.axis);
  // The solutions of a cos t + b sin t + c = 0, in the form that has no pole.
  const float middle = std::atan2(b, a);
  const float spread = std::acos(-c / std::hypot(a, b));
  return {middle + spread, middle - spread};
}

Vec3 EvaluateNearConic(float near, const Cone& cone, float theta) {
  const Vec3 ray = cone.axis + cone.slope * (cone.u * std::cos(theta) + cone.v * std::sin(theta));
  return {Vec2(cone.apex + ray * ((near - cone.apex.z) / ray.z)), near};
}

}  // namespace Tessaroc::Rendering::Tiling
