#include "render/lights/tiling_job.h"

#include "render/lights/footprint.h"
#include "render/lights/tiling_geometry.h"

namespace Tessaroc::Rendering {
namespace Tiling {
namespace {

/// With some slack, so that rounding cannot lose an apex that lies on the edge of a row.
bool IsOnSide(float share) { return share >= -kDegenerate && share <= 1 + kDegenerate; }

/// A sphere, or for a spot light its part inside the cone: the cone up to its base circle, and the cap beyond that.
struct LightShape {
  LightShape(const VisibleLightInfo& light, const Footprint& footprint)
      : isSpot(light.lightType == Host::LightType::Spot),
        position(footprint.ToView(light.localToWorldMatrix[3], 1)),
        direction(glm::normalize(footprint.ToView(light.localToWorldMatrix[2], 0))),
        range(light.range),
        cosHalfAngle(isSpot ? std::cos(HalfAngle(light.spotAngle)) : -1),
        coneHeight(range * cosHalfAngle),
        baseRadius(std::sqrt(square(range) - square(coneHeight))),
        baseCenter(position + direction * coneHeight) {}

  bool SpherePointIsValid(Vec3 point) const {
    return !isSpot || glm::dot(glm::normalize(point - position), direction) >= cosHalfAngle;
  }

  bool ConicPointIsValid(Vec3 point) const {
    const float along = glm::dot(point - position, direction);
    return along >= 0 && along <= coneHeight;
  }

  /// The base circle, with u at right angles to `axis`.
  Circle Base(Vec3 axis, Vec3 otherwise) const {
    const bool parallel = std::abs(std::abs(glm::dot(direction, axis)) - 1) < 1e-6f;
    const Vec3 u = parallel ? otherwise : glm::normalize(glm::cross(direction, axis));
    return {baseCenter, u, glm::cross(direction, u), baseRadius};
  }

  bool isSpot;
  Vec3 position;
  Vec3 direction;
  float range;
  float cosHalfAngle;
  float coneHeight;
  float baseRadius;
  Vec3 baseCenter;
};

/// What the perspective outline of a spot light's cone is made of.
struct ConeOutline {
  /// Nothing when the view is too close to one in which the formulas divide by zero.
  static std::optional<ConeOutline> Of(const LightShape& light, float near);

  void AddExtremes(Footprint& footprint, const LightShape& light) const;
  void AddCrossings(const LightShape& light, float near, float planeY, const auto& add) const;

  Cone cone;
  Circle base;
  std::array<Vec3, 4> baseHorizon;
  bool crossesNear;
  std::array<float, 4> nearTangents;
  std::optional<Pair<Vec3>> sides;
};

std::optional<ConeOutline> ConeOutline::Of(const LightShape& light, float near) {
  const Vec3 across = glm::cross(light.direction, light.position);
  const float least = std::min(glm::length(across), std::abs(glm::dot(light.position, light.direction)));
  if (least <= kDegenerate * glm::length(light.position) || !(light.cosHalfAngle > kDegenerate)) return std::nullopt;

  ConeOutline outline;
  const Vec3 u = glm::normalize(across);
  outline.cone = {light.position, light.direction, u, glm::cross(light.direction, u),
                  light.baseRadius / light.coneHeight};
  outline.base = {light.baseCenter, u, outline.cone.v, light.baseRadius};
  outline.sides = GetConeSideTangentPoints(outline.cone, light.range);
  const float baseExtent = light.baseRadius * std::sqrt(std::max(1 - square(light.direction.z), 0.f));
  outline.crossesNear = near >= std::fmin(light.baseCenter.z - baseExtent, light.position.z) &&
                        near <= std::fmax(light.baseCenter.z + baseExtent, light.position.z);

  for (const int axis : {0, 1}) {
    const Circle base = axis == 0 ? light.Base(Host::kUp, Host::kRight) : light.Base(Host::kRight, Host::kUp);
    const auto flat = [axis](Vec3 point) { return Vec2(point[axis], point.z); };
    const auto horizon = GetProjectedCircleHorizon(flat(base.center), base.radius, flat(base.u), flat(base.v));
    const auto thetas = outline.crossesNear ? FindNearConicTangentTheta(outline.cone, axis) : Pair<float>{};
    if (!horizon || !thetas) return std::nullopt;
    for (const int side : {0, 1}) {
      outline.baseHorizon[2 * axis + side] = base.At((*horizon)[side]);
      outline.nearTangents[2 * axis + side] = (*thetas)[side];
    }
  }
  return outline;
}

void ConeOutline::AddExtremes(Footprint& footprint, const LightShape& light) const {
  const float near = footprint.Near();
  for (const Vec3 point : baseHorizon) {
    if (point.z >= near) footprint.Expand(point);
  }
  if (const auto corners = GetCircleClipPoints(base, near)) {
    for (const Vec3 corner : *corners) footprint.Expand({Vec2(corner), near});
  }
  if (!crossesNear) return;
  for (const float theta : nearTangents) {
    const Vec3 point = EvaluateNearConic(near, cone, theta);
    if (light.ConicPointIsValid(point)) footprint.Expand(point);
  }
}

void ConeOutline::AddCrossings(const LightShape& light, float near, float planeY, const auto& add) const {
  if (sides) {
    for (const Vec3 side : *sides) {
      const float t = (planeY * cone.apex.z - cone.apex.y) / (side.y - planeY * side.z);
      if (IsOnSide(t) && cone.apex.z + side.z * t >= near) add(cone.apex + side * t);
    }
  }
  if (const auto points = IntersectCircleYPlane(planeY, base)) {
    for (const Vec3 point : *points) {
      if (point.z >= near) add(point);
    }
  }
  if (!crossesNear) return;
  for (const float theta : FindNearConicYTheta(near, cone, planeY * near)) {
    const Vec3 point(EvaluateNearConic(near, cone, theta).x, planeY * near, near);
    if (light.ConicPointIsValid(point)) add(point);
  }
}

void TileLight(Footprint& footprint, LightShape light) {
  const float near = footprint.Near();
  const Vec3 center = light.position;
  const std::optional<ConeOutline> cone = light.isSpot ? ConeOutline::Of(light, near) : std::nullopt;
  light.isSpot = cone.has_value();
  const float clipRadius = std::sqrt(square(light.range) - square(near - center.z));
  if (center.z + light.range < near) return;

  if (center.z >= near) footprint.Expand(center);
  for (const int axis : {0, 1}) {
    const auto expand = [&](Vec2 flat) {
      Vec3 point(center.x, center.y, flat.y);
      point[axis] = flat.x;
      if (light.SpherePointIsValid(point)) footprint.Expand(point);
    };
    std::ranges::for_each(GetSphereHorizon({center[axis], center.z}, light.range, near, clipRadius), expand);
    // A cap may hold the sphere's edge on the near plane and yet not the horizon beyond it.
    if (cone)
      std::ranges::for_each(Pair<Vec2>{{{center[axis] - clipRadius, near}, {center[axis] + clipRadius, near}}}, expand);
  }
  if (cone) cone->AddExtremes(footprint, light);

  footprint.Sweep([&](float planeY, const auto& add) {
    const auto addValid = [&](Vec3 point) {
      if (light.SpherePointIsValid(point)) add(point);
    };
    std::ranges::for_each(GetSphereYPlaneHorizon(center, light.range, near, clipRadius, planeY), addValid);
    if (!cone) return;
    std::ranges::for_each(GetSphereClipPoints(center, near, clipRadius, planeY), addValid);
    cone->AddCrossings(light, near, planeY, add);
  });
}

/// The two sides of a cone's outline, from its apex, for a camera that is infinitely far away.
std::optional<Pair<Vec3>> OrthographicSides(const LightShape& light, const Circle& base) {
  const Cone seenFromAfar{Host::kForward, light.direction, base.u, base.v, light.baseRadius / light.coneHeight};
  return GetConeSideTangentPoints(seenFromAfar, light.range);
}

void TileLightOrthographic(Footprint& footprint, LightShape light) {
  light.isSpot = light.isSpot && light.cosHalfAngle > kDegenerate;
  const Vec3 center = light.position;
  const Circle base = light.Base(Host::kUp, Host::kRight);
  const auto sides = light.isSpot ? OrthographicSides(light, base) : std::nullopt;

  footprint.Expand(center);
  for (const Vec3 towards : {-Host::kUp, Host::kUp, -Host::kRight, Host::kRight}) {
    if (light.SpherePointIsValid(center + towards * light.range)) footprint.Expand(center + towards * light.range);
    const Vec2 inBase(glm::dot(base.u, towards), glm::dot(base.v, towards));
    if (light.isSpot) footprint.Expand(base.At(inBase * (base.radius / std::max(glm::length(inBase), 1e-6f))));
  }

  footprint.Sweep([&](float planeY, const auto& add) {
    const float halfChord = std::sqrt(square(light.range) - square(planeY - center.y));
    for (const float x : {center.x - halfChord, center.x + halfChord}) {
      if (light.SpherePointIsValid({x, planeY, center.z})) add(Vec3(x, planeY, center.z));
    }
    if (const auto points = light.isSpot ? IntersectCirclePlane(base, Host::kUp, planeY) : std::nullopt) {
      std::ranges::for_each(*points, add);
    }
    if (!sides) return;
    for (const Vec3 side : *sides) {
      const float t = (planeY - center.y) / side.y;
      if (IsOnSide(t)) add(center + side * t);
    }
  });
}

/// Up to 8 corners and 12 cuts of edges, with room to close a hull.
struct Polygon {
  void Add(Vec2 point) { points[size++] = point; }

  std::array<Vec2, 41> points;
  int size = 0;
};

/// The projected corners of the part of a box that lies beyond the near plane.
Polygon ProjectBox(const Footprint& footprint, Vec3 center, Vec3 size) {
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[i] = footprint.ToView(center + size * (Vec3(i >> 2, i >> 1 & 1, i & 1) - 0.5f), 1);

  const float near = footprint.Near();
  Polygon projected;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = corners[i];
    if (!(corner.z >= near)) continue;
    projected.Add(footprint.Project(corner));
    for (const int bit : {1, 2, 4}) {
      const Vec3 other = corners[i ^ bit];
      if (!(other.z < near)) continue;
      projected.Add(footprint.Project({Vec2(glm::mix(corner, other, (near - corner.z) / (other.z - corner.z))), near}));
    }
  }
  return projected;
}

/// The convex hull, with its first point again at the end. Equal and collinear points, of which a box that faces the
/// camera has many, do no harm.
Polygon HullOf(Polygon cloud) {
  const std::span points(cloud.points.data(), cloud.size);
  std::ranges::sort(points, {}, [](Vec2 point) { return std::pair(point.x, point.y); });
  Polygon hull;
  const auto wrap = [&](auto begin, auto end) {
    for (const int base = hull.size; begin != end; hull.Add(*begin++)) {
      for (; hull.size >= base + 2; --hull.size) {
        const Vec2 edge = hull.points[hull.size - 1] - hull.points[hull.size - 2];
        const Vec2 next = *begin - hull.points[hull.size - 2];
        if (edge.x * next.y > edge.y * next.x) break;
      }
    }
  };
  wrap(points.begin(), points.end());
  wrap(points.rbegin(), points.rend());
  return hull;
}

void TileDecal(Footprint& footprint, Vec3 center, Vec3 size) {
  if (!std::isfinite(glm::dot(center, size))) return;
  const Polygon hull = HullOf(ProjectBox(footprint, center, size));
  for (int i = 0; i < hull.size; ++i) footprint.Expand({hull.points[i], 1});
  footprint.Sweep([&](float planeY, const auto& add) {
    for (int i = 1; i < hull.size; ++i) {
      const Vec2 from = hull.points[i - 1];
      const Vec2 to = hull.points[i];
      if ((from.y < planeY) == (to.y < planeY)) continue;
      add(Vec3(glm::mix(from.x, to.x, (planeY - from.y) / (to.y - from.y)), planeY, 1));
    }
  });
}

}  // namespace
}  // namespace Tiling

void TilingJob::Execute(int jobIndex) const {
  Tiling::Footprint footprint(*this, jobIndex);
  const size_t item = jobIndex % itemsPerTile;
  if (item >= lights.size()) {
    Tiling::TileDecal(footprint, decalBoundingSpheres[item - lights.size()], decalBoundingSizes[item - lights.size()]);
  } else if (isOrthographic) {
    Tiling::TileLightOrthographic(footprint, {lights[item], footprint});
  } else {
    Tiling::TileLight(footprint, {lights[item], footprint});
  }
}

}  // namespace Tessaroc::Rendering
