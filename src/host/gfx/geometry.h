#pragma once

#include <array>

#include "host/system/math.h"

namespace Host {

/// A box along the axes.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  static Bounds Between(Vec3 low, Vec3 high) { return {(low + high) * 0.5f, (high - low) * 0.5f}; }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Bounds Merged(const Bounds& other) const {
    return Between(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }

  /// The box around this one after an affine transform.
  Bounds Transformed(const Mat4& m) const {
    return {TransformPoint(m, center),
            glm::abs(Vec3(m[0])) * extents.x + glm::abs(Vec3(m[1])) * extents.y + glm::abs(Vec3(m[2])) * extents.z};
  }

  /// 0 for a point inside.
  float DistanceTo(Vec3 point) const { return glm::length(glm::max(glm::abs(point - center) - extents, 0.f)); }
};

struct Frustum {
  /// Of a projection that maps z to -1..1, times a view.
  static Frustum Of(const Mat4& viewProjection) {
    const Mat4 rows = glm::transpose(viewProjection);
    Frustum frustum;
    for (int i = 0; i < 6; ++i) {
      const Vec4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
      frustum.planes[i] = plane / glm::length(Vec3(plane));
    }
    return frustum;
  }

  bool Touches(const Bounds& box) const {
    for (const Vec4& plane : planes) {
      const Vec3 normal(plane);
      if (glm::dot(normal, box.center) + plane.w < -glm::dot(glm::abs(normal), box.extents)) return false;
    }
    return true;
  }

  bool Touches(Vec3 center, float radius) const {
    for (const Vec4& plane : planes) {
      if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
  }

  /// Left, right, bottom, top, near, far: a unit normal that points inwards, and a distance.
  std::array<Vec4, 6> planes;
};

}  // namespace Host
