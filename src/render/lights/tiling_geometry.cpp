/*
 * Finds, in closed form, where spheres, circles and cones look widest to the camera, or where they
 * meet the near plane or a plane of height y * depth. TilingJob first bounds the rows with the
 * extreme points, then the columns at each row boundary. A point that does not exist often comes
 * out as a non-number, which fails the caller's comparisons; a comparison turned round would let
 * it through.
 */
#include <cfloat>

#include "render/lights/tiling_job.h"

// The outlines that the tiling job is built from. A camera sits at the origin and looks along +depth.
namespace Tessaroc::Rendering {

using Vec2 = Host::Vec2;
using Vec3 = Host::Vec3;

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

}  // namespace

// Starts from the chord's ends if the near plane cuts the circle, else from extremes that a
// tangent point beats. With center (0, 5), radius 3 and near 0.1, L is 5 and b is 4, so the
// tangent points lie 3.2 along and 2.4 aside: (2.4, 3.2) and (-2.4, 3.2).
TilingJob::Pair<Vec2> TilingJob::GetSphereHorizon(Vec2 center, float radius, float near, float clipRadius) {
  Pair<Vec2> p{Vec2(-FLT_MAX, 1), Vec2(FLT_MAX, 1)};
  if (center.y - radius < near) p = {Vec2(center.x + clipRadius, near), Vec2(center.x - clipRadius, near)};
  const float L = glm::length(center);
  if (square(L) >= square(radius)) {
    const float b = std::sqrt(square(L) - square(radius));
    const Vec2 n = center / L;
    const Vec2 along = square(b) / L * n;
    const Vec2 aside = b * radius / L * Vec2(-n.y, n.x);
    for (const Vec2 T : {along + aside, along - aside}) {
      if (!(T.y >= near)) continue;
      // The candidates lie at different depths, so they are compared as they appear.
      if (p[0].x / p[0].y < T.x / T.y) p[0] = T;
      if (T.x / T.y < p[1].x / p[1].y) p[1] = T;
    }
  }
  return p;
}

TilingJob::Pair<Vec3> TilingJob::GetSphereYPlaneHorizon(Vec3 center, float sphereRadius, float near, float clipRadius,
                                                        float y) {
  const float s = std::sqrt(square(clipRadius) - square(near * y - center.y));
  Pair<Vec3> ends{Vec3(center.x - s, near * y, near), Vec3(center.x + s, near * y, near)};
  const float q = 1 / std::sqrt(square(y) + 1);
  const float dist = std::abs(q * center.y - q * y * center.z);
  if (!(square(sphereRadius) >= square(dist))) return ends;
  // kRight and a2 span the tilted plane, so the tangents are found in two dimensions; q * T.y is
  // their depth.
  const Vec3 a2(0, y * q, q);
  const float cx = center.x;
  const float cy = q * (y * center.y + center.z);
  const float e = std::sqrt(square(cx) + square(cy));
  const float rr = std::sqrt(square(sphereRadius) - square(dist));
  if (!(square(rr) <= square(e))) return ends;
  const float ux = cx / e;
  const float uy = cy / e;
  const float f = std::sqrt(square(e) - square(rr));
  const float g = rr * f / e;
  const float f2 = f * g / rr;
  const Vec2 T1(ux * f2 - uy * g, ux * g + uy * f2);
  const Vec2 T2(uy * g + ux * f2, uy * f2 - ux * g);
  if (near <= q * T1.y) ends[0] = T1.x * Host::kRight + T1.y * a2;
  if (near <= q * T2.y) ends[1] = T2.x * Host::kRight + T2.y * a2;
  return ends;
}

// From the side the circle is an ellipse with half axes a and bb, and the camera's polar line cuts
// it at the tangent points. U and V must be at right angles in this view too. A camera on the
// ellipse's U axis makes line.y 0, which SpotConeOf rules out beforehand.
TilingJob::Pair<Vec2> TilingJob::GetProjectedCircleHorizon(Vec2 center, float radius, Vec2 U, Vec2 V) {
  const float lv = glm::length(V);
  if (lv < 1e-6f) return {Vec2(radius, 0), Vec2(-radius, 0)};
  const float lu = glm::length(U);
  const float cu = -glm::dot(U / lu, center);
  const float cv = -glm::dot(V / lv, center);
  const float a = lu * radius;
  const float bb = lv * radius;
  const Vec3 line(cu / square(a), cv / square(bb), -1);
  const Vec2 xs = IntersectEllipseLine(a, bb, line);
  Pair<Vec2> uv;
  for (const int i : {0, 1}) {
    const float y = 1 / line.y - (line.x / line.y) * xs[i];
    uv[i] = Vec2(xs[i] / lu, y / lv);
  }
  return uv;
}

// Puts the line's y into the ellipse's equation and solves for x, the greater root first. A line
// that misses gives non-numbers.
Vec2 TilingJob::IntersectEllipseLine(float a, float b, Vec3 line) {
  const float k = 1 / (square(line.y) * square(b));
  const float A = 1 / square(a) + square(line.x) * k;
  const float B = 2 * line.x * line.z * k;
  const float D = std::sqrt(square(B) - 4 * A * (k * square(line.z) - 1));
  return {(D - B) / (2 * A), (-B - D) / (2 * A)};
}

std::optional<TilingJob::Pair<Vec3>> TilingJob::GetCircleClipPoints(Vec3 center, Vec3 normal, float radius,
                                                                    float near) {
  // e1 keeps to one depth, so moving t along e2 alone reaches the near plane. A circle that
  // squarely faces the view has no such e1; t is then a non-number, and the negated test returns
  // nothing.
  const Vec3 e1 = glm::normalize(glm::cross(normal, Host::kForward));
  const Vec3 e2 = glm::cross(e1, normal);
  const float t = (near - center.z) / e2.z;
  const float s = std::sqrt(square(radius) - square(t));
  if (!(radius >= std::abs(t))) return std::nullopt;
  return Pair<Vec3>{center + e2 * t + e1 * s, center + e2 * t - e1 * s};
}

std::optional<TilingJob::Pair<Vec3>> TilingJob::IntersectCircleYPlane(float y, Vec3 center, Vec3 normal, Vec3 U, Vec3 V,
                                                                      float radius) {
  const float h = glm::dot(center, normal);
  // Two points of the line in which the plane of the circle meets the plane of height y * depth.
  const Vec3 A = h / (normal.x + normal.y * y + normal.z) * Vec3(1, y, 1);
  const Vec3 B = h / (-normal.x + normal.y * y + normal.z) * Vec3(-1, y, 1);
  const Vec2 a(glm::dot(A - center, U), glm::dot(A - center, V));
  const Vec2 b(glm::dot(B - center, U), glm::dot(B - center, V));
  const Vec2 t = glm::normalize(b - a);
  // The line's signed distance from the centre. With a = (-2, 3), t = (1, 0) and radius 5, e is
  // -3, the nearest point is (0, 3), and s = 4 gives (4, 3) and (-4, 3).
  const float e = a.x * t.y - a.y * t.x;
  if (!(std::abs(e) <= radius)) return std::nullopt;
  const float s = std::sqrt(square(radius) - square(e));
  return Pair<Vec3>{center + (t.y * e + t.x * s) * U + (-t.x * e + t.y * s) * V,
                    center + (t.y * e - t.x * s) * U + (-t.x * e - t.y * s) * V};
}

TilingJob::Pair<Vec3> TilingJob::GetConeSideTangentPoints(Vec3 vertex, Vec3 axis, float cosHalfAngle,
                                                          float circleRadius, float coneHeight, float range,
                                                          Vec3 circleU, Vec3 circleV) {
  // From inside the cone no side is seen. Zero vectors add no tiles, because the divisions by them
  // in SweepSpotRows fail its range tests.
  if (glm::dot(-vertex / glm::length(vertex), axis) >= cosHalfAngle) return {Vec3(0), Vec3(0)};
  // The cone's section by the plane through the camera at right angles to the axis, about M.
  const float k = glm::dot(vertex, axis);
  const Vec3 M = vertex - k * axis;
  const float r = std::max(std::abs(k), 1e-6f) * circleRadius / coneHeight;
  // The camera's polar line with respect to that circle is y = e x - c.
  const float mu = glm::dot(M, circleU);
  const float mv = glm::dot(M, circleV);
  // Needs mv away from 0. SpotConeOf ensures it by taking circleU at right angles to both vertex
  // and axis, which leaves M's whole length to mv.
  const float e = -mu / mv;
  const float c = square(r) / mv;
  const float length = std::sqrt(1 + square(e));
  const Vec2 t = Vec2(1, e) / length;
  const Vec2 n = Vec2(e, -1) / length;
  const float q = glm::dot(Vec2(-1, -e - c), n);
  const float s = std::sqrt(square(r) - square(q));
  // With k > 0 the plane through the camera lies behind the apex and cuts the mirror cone, so the
  // directions are reversed.
  const float sigma = k > 0 ? -1.f : 1.f;
  Pair<Vec3> sides;
  for (const int i : {0, 1}) {
    const Vec2 T = q * n + (i == 0 ? s : -s) * t;
    sides[i] = sigma * range * glm::normalize(M + T.x * circleU + T.y * circleV - vertex);
  }
  return sides;
}

// The section turns back where the ray's direction is parallel to its derivative: dv cos t - du
// sin t + r uv = 0, solved through the tangent of t / 2. The apex only shifts and scales the
// section, so it is not used.
TilingJob::Pair<float> TilingJob::FindNearConicTangentTheta(Vec2, Vec2 d, float r, Vec2 u, Vec2 v) {
  const float du = Cross(d, u);
  const float dv = Cross(d, v);
  const float uv = Cross(u, v);
  const float root = std::sqrt(square(du) + square(dv) - square(r * uv));
  const float divisor = dv - r * uv;
  return {2 * Atan((-du + root) / divisor), 2 * Atan((-du - root) / divisor)};
}

Vec3 TilingJob::EvaluateNearConic(float near, Vec3 o, Vec3 d, float r, Vec3 u, Vec3 v, float theta) {
  const auto cos = static_cast<float>(std::cos(static_cast<double>(theta)));
  const auto sin = static_cast<float>(std::sin(static_cast<double>(theta)));
  const Vec3 D = d + r * (u * cos + v * sin);
  // Negative when the ray's line meets the plane behind the apex; ConicPointIsValid drops such
  // points later.
  const float s = (near - o.z) / D.z;
  return {o.x + D.x * s, o.y + D.y * s, near};
}

// The height condition, multiplied by the ray's depth, becomes A cos t + B sin t + C = 0. Here y
// is a height, not a slope. If the section never reaches it, root is a non-number.
TilingJob::Pair<float> TilingJob::FindNearConicYTheta(float near, Vec3 o, Vec3 d, float r, Vec3 u, Vec3 v, float y) {
  const float A = r * ((o.y - y) * u.z + (near - o.z) * u.y);
  const float B = r * ((o.y - y) * v.z + (near - o.z) * v.y);
  const float C = (o.y - y) * d.z + (near - o.z) * d.y;
  const float root = std::sqrt(square(A) + square(B) - square(C));
  return {2 * Atan((B + root) / (A - C)), 2 * Atan((B - root) / (A - C))};
}

}  // namespace Tessaroc::Rendering
