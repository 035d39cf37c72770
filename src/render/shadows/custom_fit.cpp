// Fits a directional light's view to a box or a sphere.
#include <glm/ext/matrix_clip_space.hpp>

#include "render/shadows/shadow_util.h"

namespace Tessaroc::Rendering::ShadowUtil {

using Host::Mat4;
using Host::Quat;
using Host::Vec2;
using Host::Vec3;
using Host::Vec4;

namespace {

// Compared with absolute cosines, so a greater value means a smaller angle: above kCos60 is less
// than 60 degrees apart.
constexpr float kCos80 = 0.174f;
constexpr float kCos75 = 0.259f;
constexpr float kCos70 = 0.342f;
constexpr float kCos65 = 0.422f;
constexpr float kCos60 = 0.5f;
constexpr float kCos40 = 0.766f;
constexpr float kCos20 = 0.94f;

/// The half-axes of a box as the light sees them, by their lengths.
struct SeenAxes {
  Vec2 shortest;
  Vec2 middle;
  Vec2 longest;
};

/// A direction of the present view, and the one of the map that is to lie along it.
struct Alignment {
  Vec2 direction;
  Vec2 onMap;
};

Alignment AlongSide(Vec2 direction) { return {direction, {1, 0}}; }
// A square's diagonal is about 1.41 times its side, so a long thin shape laid along it fits a
// smaller map. The vector need not have unit length, as just its angle is used.
Alignment AlongDiagonal(Vec2 direction) { return {direction, {1, 1}}; }

/// 0 when either has no length.
float AbsCosine(Vec2 a, Vec2 b) {
  // The sign is dropped because a half-axis and its opposite describe the same box. An axis that
  // points straight at the light has no length in view and counts as perpendicular.
  const float lengths = glm::length(a) * glm::length(b);
  return lengths > 0 ? std::abs(glm::dot(a, b)) / lengths : 0;
}

// Lengths of 3, 1 and 2 for x, y and z give y as the shortest, z as the middle and x as the
// longest.
SeenAxes Rank(Vec2 axisX, Vec2 axisY, Vec2 axisZ) {
  const float x = glm::length(axisX);
  const float y = glm::length(axisY);
  const float z = glm::length(axisZ);
  const Vec2 shortest = x < y && x < z ? axisX : y < z ? axisY : axisZ;
  const Vec2 longest = x > y && x > z ? axisX : y > z ? axisY : axisZ;
  const auto isBetween = [&](float length) {
    return length != glm::length(shortest) && length != glm::length(longest);
  };
  return {shortest, isBetween(x) ? axisX : isBetween(y) ? axisY : axisZ, longest};
}

// Picks what to align from the ratios of the lengths and the angles between the axes. The order of
// the tests matters, since each relies on the cases that the ones before it have taken.
Alignment Choose(const SeenAxes& axes) {
  const auto [shortest, middle, longest] = axes;
  const float cLM = AbsCosine(longest, middle);
  const float cSM = AbsCosine(shortest, middle);
  const float cSL = AbsCosine(shortest, longest);
  const float leastCosine = std::min({cLM, cSM, cSL});
  // The sign picks the longer diagonal of the two: (4, 0) and (-1, 1) have a negative dot product,
  // so the result is (5, -1) and not (3, 1).
  const Vec2 diagonal = glm::dot(longest, middle) >= 0 ? longest + middle : longest - middle;
  const float longToMid = glm::length(longest) / glm::length(middle);
  const float midToShort = glm::length(middle) / glm::length(shortest);
  const float longToShort = glm::length(longest) / glm::length(shortest);

  // All three lengths are far apart, as in 9, 3 and 1 with ratios of 3 and 3.
  if (longToMid > 2 && midToShort > 2) {
    if (longToMid < 4 && cSM > kCos60) return AlongSide(middle);
    return AlongDiagonal(cLM > kCos60 ? diagonal : longest);
  }
  // Reached when at least one of the two ratios is exactly 2.
  if (longToMid >= 2 && midToShort >= 2) return AlongDiagonal(longest);
  // Lengths of similar size. Unless all axes lie close together, the two nearest in direction form
  // a pair and the remaining axis goes along the side.
  if (longToMid < 2 && midToShort < 2 && longToShort < 2) {
    if (leastCosine > kCos70 || (cLM > cSM && cLM > cSL)) return AlongSide(shortest);
    return AlongSide(cSM > cSL ? longest : middle);
  }
  // Here the longest is at least twice the shortest but less than twice the middle: a flat shape,
  // ruled by its two long axes.
  if (longToMid < 2) {
    if (cLM < kCos80) return AlongSide(longToMid >= 1.1f ? middle : longest);
    if (longToShort > 3 || cLM > kCos20 || leastCosine > kCos75 || (cLM > kCos60 && longToMid < 1.3f)) {
      return AlongDiagonal(diagonal);
    }
    return AlongSide(cLM < kCos70 ? middle : shortest);
  }
  // What remains is a rod, with the longest at least twice the middle. Lengths of 5, 1 and 1 give
  // a ratio of 5 and go along the diagonal.
  if (longToMid > 4 || (midToShort < 1.8f && longToMid > 3)) return AlongDiagonal(longest);
  if ((longToMid < 3.5f && cLM > kCos40) || (midToShort > 1.8f && cLM > kCos65)) return AlongDiagonal(diagonal);
  return AlongSide(cLM >= kCos80 && (cSM < kCos80 || cSL < kCos80) ? shortest : middle);
}

// The negative z scale turns the rotation's positive z axis into negative view z, the side that
// glm::orthoRH_NO looks toward.
Mat4 ViewFrom(Vec3 position, Quat rotation) {
  return glm::inverse(Host::ComposeMatrix(position, rotation, {1, 1, -1}));
}

// The view sits in the middle of the volume, hence the negative near plane. A half size of 10, a
// half depth of 20 and a margin of 1 give sides at 10.5 and planes at -21 and 21.
Mat4 Orthographic(float halfSize, float halfDepth, float margin) {
  const float half = halfSize + margin / 2;
  return glm::orthoRH_NO(-half, half, -half, half, -(halfDepth + margin), halfDepth + margin);
}

}  // namespace

Quat GetViewRotatedQuaternion(Vec4 rotateExtentsX, Vec4 rotateExtentsY, Vec4 rotateExtentsZ, const Mat4& viewMatrix) {
  const auto [to, from] =
      Choose(Rank(viewMatrix * rotateExtentsX, viewMatrix * rotateExtentsY, viewMatrix * rotateExtentsZ));
  // Written as a negation so that a NaN length ends here too, as does an axis that has no length
  // in view.
  if (!(glm::length(to) > 0)) return Host::kNoRotation;
  // The signed angle from the map's direction to the chosen one: (1, 0) to (0, 1) gives 90
  // degrees. Scaling either vector scales both arguments alike and leaves the angle as it is.
  return glm::angleAxis(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)), Host::kForward);
}

std::pair<Mat4, Mat4> AdjustShadowProjection(Quat rot, const Host::Bounds& bounds, Quat boundsRot,
                                             ShadowBoundMarker::BoundType boundsType, float offset,
                                             bool autoRotateShadowMap) {
  // The small constant keeps the projection from having no width or depth when the bounds are flat
  // and the offset is 0.
  const float margin = offset + 0.001f;
  Mat4 view = ViewFrom(bounds.center, rot);
  // The sphere encloses the box: extents of (1, 2, 2) give a radius of 3. It looks the same from
  // all sides, so boundsRot and autoRotateShadowMap play no part.
  if (boundsType == ShadowBoundMarker::BoundType::Sphere) {
    const float radius = glm::length(bounds.extents);
    return {view, Orthographic(radius, radius, margin)};
  }

  // Maps the cube from -1 to 1 onto the bounds. Its first three columns are the half-axes with w
  // at 0, so a view matrix turns them without moving them.
  const Mat4 box = Host::ComposeMatrix(bounds.center, boundsRot, bounds.extents);
  // The unrotated view is needed first to see how the axes lie; the turn found is then applied
  // within the light's own rotation.
  if (autoRotateShadowMap) view = ViewFrom(bounds.center, rot * GetViewRotatedQuaternion(box[0], box[1], box[2], view));
  const Vec3 reach = Host::Bounds{Vec3(0), Vec3(1)}.Transformed(view * box).extents;
  // The map is square, so the larger of the two sides counts. std::fmax against 0 also replaces a
  // NaN.
  return {view, Orthographic(std::fmax(std::fmax(reach.x, reach.y), 0.f), std::fmax(reach.z, 0.f), margin)};
}

}  // namespace Tessaroc::Rendering::ShadowUtil
