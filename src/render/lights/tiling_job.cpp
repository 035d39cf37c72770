#include "render/lights/tiling_job.h"

#include <cfloat>

#include "render/data/float_to_int.h"

namespace Tessaroc::Rendering {

using Vec2 = Host::Vec2;
using Vec3 = Host::Vec3;

namespace {

/// Where a side line meets a row's edge: with some slack, so that rounding cannot lose an apex that lies on the edge.
bool IsOnSide(float t) { return t >= -0.001f && t <= 1.001f; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

/// A spot light's cone: its base circle, the frames of its silhouettes and whether the near plane cuts it.
struct TilingJob::SpotCone {
  float range;
  float baseRadius;
  Vec3 C;  ///< The centre of the base circle.
  Vec3 UY, VY, UX, VX;
  Vec3 u, w;  ///< Around the axis: a ray runs along d + r (u cos t + w sin t).
  float r;
  bool crossesNear;
};

void TilingJob::Execute(int jobIndex) {
  m_ViewIndex = jobIndex / itemsPerTile;
  const int i = jobIndex % itemsPerTile;
  m_Offset = jobIndex * rangesPerItem;
  m_CenterOffset = m_ViewIndex == 0 ? Vec2(centerOffset.x, centerOffset.y) : Vec2(centerOffset.z, centerOffset.w);
  m_TileYRange = InclusiveRange::empty();
  std::fill_n(tileRanges.begin() + m_Offset, rangesPerItem, InclusiveRange::empty());
  if (i >= static_cast<int>(lights.size())) {
    TileDecal(i);
  } else if (isOrthographic) {
    TileLightOrthographic(i);
  } else {
    TileLight(i);
  }
}

int16_t TilingJob::ColumnOf(float tileX) const {
  const auto last = static_cast<float>(tileCount.x - 1);
  return static_cast<int16_t>(tileX < last ? std::max(tileX, 0.f) : last);
}

float TilingJob::PlaneY(int boundary) const {
  const float h = viewPlaneHalfSizes[m_ViewIndex].y;
  return 2 * h * (tileScaleInv.y * static_cast<float>(boundary)) - h;
}

void TilingJob::ExpandY(Vec3 positionVS) {
  const Vec2 tile = ViewToTileSpace(positionVS);
  const int row = ToInt(tile.y);
  m_TileYRange.Expand(static_cast<int16_t>(std::clamp(row, 0, tileCount.y - 1)));
  // A point beside the screen widens its row up to that edge, or the part of the row up to it would be lost.
  if (row >= 0 && row < tileCount.y) Range(1 + row).Expand(ColumnOf(tile.x));
}

void TilingJob::ExpandOrthographic(Vec3 positionVS) {
  const Vec2 tile = ViewToTileSpaceOrthographic(positionVS);
  const int row = ToInt(tile.y);
  m_TileYRange.Expand(static_cast<int16_t>(std::clamp(row, 0, tileCount.y - 1)));
  // A point beside the screen widens its row up to that edge, or the part of the row up to it would be lost.
  if (row >= 0 && row < tileCount.y) Range(1 + row).Expand(ColumnOf(tile.x));
}

void TilingJob::ExpandRangeOrthographic(InclusiveRange& range, float xVS) const {
  range.Expand(ColumnOf(ViewToTileSpaceOrthographic({xVS, xVS, xVS}).x));
}

void TilingJob::ExpandRow(InclusiveRange& rowRange, Vec3 p) const {
  rowRange.Expand(ColumnOf(isOrthographic ? ViewToTileSpaceOrthographic(p).x : ViewToTileSpace(p).x));
}

// A boundary point widens both rows it separates. Where the footprint reaches the screen's bottom or top row, that
// edge bounds the row as a boundary does, since the shape may be widest there.
template <class Points>
void TilingJob::SweepRows(const Points& points) {
  const int rows = tileCount.y;
  m_TileYRange.Clamp(0, static_cast<int16_t>(rows - 1));
  const int first = m_TileYRange.start == 0 ? 0 : m_TileYRange.start + 1;
  const int last = m_TileYRange.end == rows - 1 ? rows : m_TileYRange.end;
  for (int b = first; b <= last; ++b) {
    InclusiveRange rowRange = InclusiveRange::empty();
    points(PlaneY(b), rowRange);
    if (b < rows) Range(1 + b) = InclusiveRange::Merge(Range(1 + b), rowRange);
    if (b > 0) Range(b) = InclusiveRange::Merge(Range(b), rowRange);
  }
}

bool TilingJob::SpherePointIsValid(Vec3 p) const {
  return !m_Light.isSpot || glm::dot(glm::normalize(p - m_Light.position), m_Light.direction) >= m_Light.cosHalfAngle;
}

bool TilingJob::ConicPointIsValid(Vec3 p) const {
  const Vec3 fromApex = p - m_Light.position;
  return glm::dot(glm::normalize(fromApex), m_Light.direction) >= 0 &&
         glm::dot(m_Light.direction, fromApex) <= m_Light.coneHeight;
}

TilingJob::LightValues TilingJob::ViewOf(const VisibleLightInfo& light) const {
  const Host::Mat4& W = worldToViews[m_ViewIndex];
  const Vec3 flip(1, 1, -1);
  const Vec3 position = Vec3(W * Host::Vec4(Vec3(light.localToWorldMatrix[3]), 1)) * flip;
  const Vec3 direction = glm::normalize(Vec3(W * Host::Vec4(Vec3(light.localToWorldMatrix[2]), 0))) * flip;
  const auto cosHalfAngle = static_cast<float>(std::cos(static_cast<double>(light.spotAngle) * 0.5 * 0.017453292));
  return {light.lightType == Host::LightType::Spot, position, direction, cosHalfAngle, light.range * cosHalfAngle};
}

void TilingJob::TileLight(int lightIndex) {
  const VisibleLightInfo& light = lights[lightIndex];
  const float range = light.range;
  m_Light = ViewOf(light);
  const std::optional<SpotCone> cone = m_Light.isSpot ? SpotConeOf(range) : std::nullopt;
  m_Light.isSpot = cone.has_value();
  const Vec3 P = m_Light.position;
  if (P.z >= near) ExpandY(P);
  const float clipRadius = std::sqrt(square(range) - square(near - P.z));
  for (const Vec2 h : GetSphereHorizon({P.y, P.z}, range, near, clipRadius)) {
    if (SpherePointIsValid({P.x, h.x, h.y})) ExpandY({P.x, h.x, h.y});
  }
  for (const Vec2 h : GetSphereHorizon({P.x, P.z}, range, near, clipRadius)) {
    if (SpherePointIsValid({h.x, P.y, h.y})) ExpandY({h.x, P.y, h.y});
  }
  if (m_Light.isSpot) {
    ExpandSpotSilhouette(*cone);
    SweepSpotRows(*cone);
  }
  SweepRows([&](float planeY, InclusiveRange& rowRange) {
    for (const Vec3 p : GetSphereYPlaneHorizon(P, range, near, clipRadius, planeY)) {
      if (SpherePointIsValid(p)) ExpandRow(rowRange, p);
    }
  });
  Range(0) = m_TileYRange;
}

std::optional<TilingJob::SpotCone> TilingJob::SpotConeOf(float range) const {
  const Vec3 P = m_Light.position;
  const Vec3 d = m_Light.direction;
  SpotCone cone{.range = range, .baseRadius = std::sqrt(square(range) - square(m_Light.coneHeight))};
  cone.C = P + d * m_Light.coneHeight;
  cone.UY = std::abs(std::abs(d.x) - 1) < 1e-6f ? Host::kUp : glm::normalize(glm::cross(d, Host::kRight));
  cone.VY = glm::cross(d, cone.UY);
  cone.UX = std::abs(std::abs(d.y) - 1) < 1e-6f ? Host::kRight : glm::normalize(glm::cross(d, Host::kUp));
  cone.VX = glm::cross(d, cone.UX);
  const float dz = cone.baseRadius * std::sqrt(1 - square(d.z));
  cone.crossesNear = near >= std::fmin(cone.C.z - dz, P.z) && near <= std::fmax(cone.C.z + dz, P.z);
  const Vec3 u = glm::cross(d, P);
  // Tested by its length: the sum of its components is also 0 wherever the apex lies on a diagonal of the view.
  cone.u = u != Vec3(0) ? glm::normalize(u) : Host::kRight;
  cone.w = glm::cross(d, cone.u);
  cone.r = cone.baseRadius / m_Light.coneHeight;
  if (IsDegenerate(cone)) return std::nullopt;
  return cone;
}

// The outline's formulas divide by almost zero when the axis runs almost along the line of sight to the apex or at
// right angles to it, when the camera lies almost on the long axis of the base circle's outline seen from the side or
// from above, or when the cone's section by the near plane is almost parallel to it; tiles would be lost.
bool TilingJob::IsDegenerate(const SpotCone& cone) const {
  constexpr float kLeast = 0.001f;
  const Vec3 P = m_Light.position;
  const Vec3 d = m_Light.direction;
  const float aside = std::min(glm::length(glm::cross(d, P)), std::abs(glm::dot(P, d)));
  if (aside <= kLeast * glm::length(P)) return true;
  if (BaseOutlineIsDegenerate(cone, 1, cone.UY, cone.VY) || BaseOutlineIsDegenerate(cone, 0, cone.UX, cone.VX))
    return true;
  if (!cone.crossesNear) return false;
  for (const int axis : {1, 0}) {
    const auto flat = [axis](Vec3 v) { return Vec2(v[axis], v.z); };
    if (std::abs(Cross(flat(d), flat(cone.w)) - cone.r * Cross(flat(cone.u), flat(cone.w))) <= kLeast) return true;
  }
  return false;
}

// The camera's place against the outline's axes, each scaled to the unit circle. Where it lies within a hundredth
// of the long axis, the tangents' formula loses most of its digits to cancellation.
bool TilingJob::BaseOutlineIsDegenerate(const SpotCone& cone, int axis, Vec3 U, Vec3 V) {
  constexpr float kAcross = 0.01f;
  const auto flat = [axis](Vec3 v) { return Vec2(v[axis], v.z); };
  const float lv = glm::length(flat(V));
  if (lv < 1e-6f) return false;
  const float lu = glm::length(flat(U));
  const Vec2 camera(glm::dot(flat(U), flat(cone.C)) / square(lu), glm::dot(flat(V), flat(cone.C)) / square(lv));
  return std::abs(camera.y) <= kAcross * glm::length(camera);
}

void TilingJob::ExpandSpotSilhouette(const SpotCone& cone) {
  const Vec3 P = m_Light.position;
  const Vec3 d = m_Light.direction;
  const Vec3 C = cone.C;
  for (const Vec2 uv :
       GetProjectedCircleHorizon({C.y, C.z}, cone.baseRadius, {cone.UY.y, cone.UY.z}, {cone.VY.y, cone.VY.z})) {
    if (const Vec3 p = C + uv.x * cone.UY + uv.y * cone.VY; p.z >= near) ExpandY(p);
  }
  for (const Vec2 uv :
       GetProjectedCircleHorizon({C.x, C.z}, cone.baseRadius, {cone.UX.x, cone.UX.z}, {cone.VX.x, cone.VX.z})) {
    if (const Vec3 p = C + uv.x * cone.UX + uv.y * cone.VX; p.z >= near) ExpandY(p);
  }
  if (const auto clip = GetCircleClipPoints(C, d, cone.baseRadius, near)) {
    for (const Vec3 p : *clip) ExpandY(p);
  }
  if (cone.crossesNear) {
    for (const int axis : {1, 0}) {
      const auto flat = [axis](Vec3 v) { return Vec2(v[axis], v.z); };
      for (const float theta : FindNearConicTangentTheta(flat(P), flat(d), cone.r, flat(cone.u), flat(cone.w))) {
        const Vec3 q = EvaluateNearConic(near, P, d, cone.r, cone.u, cone.w, theta);
        if (ConicPointIsValid(q)) ExpandY(q);
      }
    }
  }
}

void TilingJob::SweepSpotRows(const SpotCone& cone) {
  const Vec3 P = m_Light.position;
  const Vec3 d = m_Light.direction;
  const Pair<Vec3> sides = GetConeSideTangentPoints(P, d, m_Light.cosHalfAngle, cone.baseRadius, m_Light.coneHeight,
                                                    cone.range, cone.u, cone.w);
  // The first side may leave the screen through its top or bottom.
  const float h = viewPlaneHalfSizes[m_ViewIndex].y;
  const Vec3 l1 = sides[0];
  for (const float t : {(h * P.z - P.y) / (l1.y - h * l1.z), (-P.y - h * P.z) / (l1.y + h * l1.z)}) {
    if (t >= 0 && t <= 1 && P.z + l1.z * t >= near) ExpandY(P + l1 * t);
  }
  SweepRows([&](float planeY, InclusiveRange& rowRange) {
    for (const Vec3 l : sides) {
      const float t = (planeY * P.z - P.y) / (l.y - planeY * l.z);
      if (IsOnSide(t) && P.z + l.z * t >= near) ExpandRow(rowRange, P + l * t);
    }
    if (const auto points = IntersectCircleYPlane(planeY, cone.C, d, cone.UY, cone.VY, cone.baseRadius)) {
      for (const Vec3 p : *points) {
        if (p.z >= near) ExpandRow(rowRange, p);
      }
    }
    if (!cone.crossesNear) return;
    for (const float theta : FindNearConicYTheta(near, P, d, cone.r, cone.u, cone.w, planeY * near)) {
      const Vec3 p(EvaluateNearConic(near, P, d, cone.r, cone.u, cone.w, theta).x, planeY * near, near);
      if (ConicPointIsValid(p)) ExpandRow(rowRange, p);
    }
  });
}

/// A spot light's base circle as a camera that is infinitely far away sees it.
struct TilingJob::OrthographicCone {
  float baseRadius;
  Vec3 C;   ///< The centre of the base circle.
  Vec3 ay;  ///< The circle's axis that rises most steeply.
  float bottom, top;
  Pair<Vec2> sides;  ///< Where the sides of the outline touch the circle.
};

void TilingJob::TileLightOrthographic(int lightIndex) {
  const VisibleLightInfo& light = lights[lightIndex];
  m_Light = ViewOf(light);
  const Vec3 P = m_Light.position;
  const float range = light.range;
  ExpandOrthographic(P);
  for (const Vec3 p : {P - Vec3(0, range, 0), P + Vec3(0, range, 0), P - Vec3(range, 0, 0), P + Vec3(range, 0, 0)}) {
    if (SpherePointIsValid(p)) ExpandOrthographic(p);
  }
  const OrthographicCone cone = OrthographicConeOf(range);
  if (m_Light.isSpot) ExpandOrthographicBase(cone);
  SweepRows([&](float planeY, InclusiveRange& rowRange) {
    const float dx = std::sqrt(square(range) - square(planeY - P.y));
    for (const float x : {P.x - dx, P.x + dx}) {
      if (SpherePointIsValid({x, planeY, P.z})) ExpandRangeOrthographic(rowRange, x);
    }
    if (m_Light.isSpot) ExpandOrthographicConeRow(cone, planeY, rowRange);
  });
  Range(0) = m_TileYRange;
}

TilingJob::OrthographicCone TilingJob::OrthographicConeOf(float range) const {
  const Vec3 d = m_Light.direction;
  OrthographicCone cone{.baseRadius = std::sqrt(square(range) - square(m_Light.coneHeight))};
  cone.C = m_Light.position + d * m_Light.coneHeight;
  cone.ay = glm::normalize(Vec3(-d.x * d.y, 1 - square(d.y), -d.y * d.z));
  cone.bottom = cone.C.y - cone.baseRadius * cone.ay.y;
  cone.top = cone.C.y + cone.baseRadius * cone.ay.y;
  if (m_Light.isSpot) cone.sides = OrthographicConeSides(cone.baseRadius);
  return cone;
}

void TilingJob::ExpandOrthographicBase(const OrthographicCone& cone) {
  const Vec3 d = m_Light.direction;
  const Vec3 ax = glm::normalize(Vec3(1 - square(d.x), -d.x * d.y, -d.x * d.z));
  const float radius = cone.baseRadius;
  for (const Vec3 p :
       {cone.C - radius * cone.ay, cone.C + radius * cone.ay, cone.C - radius * ax, cone.C + radius * ax})
    ExpandOrthographic(p);
}

void TilingJob::ExpandOrthographicConeRow(const OrthographicCone& cone, float planeY, InclusiveRange& rowRange) const {
  const Vec3 P = m_Light.position;
  const Vec3 d = m_Light.direction;
  if (cone.bottom <= planeY && planeY <= cone.top) {
    const float t = (planeY - cone.C.y) / cone.ay.y;
    const float cx = cone.C.x + cone.ay.x * t;
    const float hw = -d.z / std::sqrt(square(d.z) + square(d.x)) * std::sqrt(square(cone.baseRadius) - square(t));
    ExpandRangeOrthographic(rowRange, cx - hw);
    ExpandRangeOrthographic(rowRange, cx + hw);
  }
  for (const Vec2 side : cone.sides) {
    const float t = (planeY - P.y) / (side.y - P.y);
    if (IsOnSide(t)) ExpandRangeOrthographic(rowRange, P.x + (side.x - P.x) * t);
  }
}

TilingJob::Pair<Vec2> TilingJob::OrthographicConeSides(float baseRadius) const {
  const Vec3 P = m_Light.position;
  const Vec2 d(m_Light.direction);
  const float coneHeight = m_Light.coneHeight;
  const float k = square(baseRadius) / coneHeight;
  const float g = 1 / (square(d.x) + square(d.y));
  const Vec2 m = Vec2(P) + (coneHeight + k) * d - k * g * d;
  const float s = std::sqrt(g * (square(baseRadius) + square(square(baseRadius)) / square(coneHeight) - square(k) * g));
  return {Vec2(m.x - s * d.y, m.y + s * d.x), Vec2(m.x + s * d.y, m.y - s * d.x)};
}

}  // namespace Tessaroc::Rendering

namespace Tessaroc::Rendering {

// The box's projected corners and its edges' cuts by the near plane, wrapped from the leftmost point.
void TilingJob::TileDecal(int index) {
  const int k = index - static_cast<int>(lights.size());
  const Host::Mat4& W = worldToViews[m_ViewIndex];
  const Vec3 centre(decalBoundingSpheres[k]);
  const Vec3 half = 0.5f * decalBoundingSizes[k];
  const auto project = [this](Vec3 p) { return isOrthographic ? Vec2(p) : Vec2(p) / p.z; };

  std::array<Vec3, 8> corners;
  std::array<Vec2, 20> points;
  int count = 0;
  int leftmost = -1;
  const auto append = [&](Vec2 p) {
    if (leftmost < 0 || p.x < points[leftmost].x) leftmost = count;
    points[count++] = p;
  };
  for (int j = 0; j < 8; ++j) {
    corners[j] = Vec3(W * Host::Vec4(centre + half * k_CubePoints[j], 1)) * Vec3(1, 1, -1);
    if (corners[j].z >= near) append(project(corners[j]));
  }
  for (const auto& line : k_CubeLineIndices) {
    const Vec3 a = corners[line[0]];
    for (int n = 1; n < 4; ++n) {
      const Vec3 c = corners[line[n]];
      if ((a.z >= near) == (c.z >= near)) continue;
      append(project(a + (c - a) * ((near - a.z) / (c.z - a.z))));
    }
  }
  if (count == 0) return;
  WrapAndSweep(std::span(points.data(), count), leftmost);
}

void TilingJob::WrapAndSweep(std::span<const Vec2> points, int leftmost) {
  std::array<Vec2, 20> hull;
  int size = 0;
  int current = leftmost;
  do {
    const Vec2 p = points[current];
    ExpandY({p, 1});
    hull[size++] = p;
    int n = 0;
    Vec2 e = points[0] - p;
    for (int j = 0; j < static_cast<int>(points.size()); ++j) {
      const Vec2 f = points[j] - p;
      const float turn = e.x * f.y - e.y * f.x;
      // A point equal to p is no way on: taken, it would stop the wrap where it stands.
      if (f == Vec2(0)) continue;
      if (n == current || e == Vec2(0) || turn > 0 ||
          (turn == 0 && glm::dot(f, e) > 0 && SqrMagnitude(f) > SqrMagnitude(e))) {
        n = j;
        e = f;
      }
    }
    current = n;
  } while (current != leftmost && size < static_cast<int>(points.size()));

  SweepRows([&](float planeY, InclusiveRange& rowRange) {
    for (int edge = 0; edge < size; ++edge) {
      const Vec2 a = hull[edge];
      const Vec2 n = hull[(edge + 1) % size];
      const float t = (planeY - a.y) / (n.y - a.y);
      if (t < 0 || t > 1) continue;
      ExpandRow(rowRange, {a.x + t * (n.x - a.x), planeY, 1});
    }
  });
  Range(0) = m_TileYRange;
}

}  // namespace Tessaroc::Rendering
