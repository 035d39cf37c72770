/*
 * Setters change only local values, and world values are derived from them by going up through
 * `m_above`. A change marks the cached matrix stale here and below, and the next LocalToWorld call
 * rebuilds it on top of the parent's matrix.
 */
#include "host/scene/transform.h"

#include <utility>

namespace Host {
namespace {

/// An axis that the parent scales to nothing has no inverse, and keeps its value.
Vec3 Unscale(Vec3 value, Vec3 scale) { return value / glm::mix(scale, Vec3(1), glm::equal(scale, Vec3(0))); }

}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
  m_position = position;
  Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
  m_rotation = glm::normalize(rotation);
  Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
  m_scale = scale;
  Invalidate();
}

void Transform::SetPosition(Vec3 position) {
  if (!m_above) return SetLocalPosition(position);
  // Below a parent at x = 10 with scale 2, world x = 14 gives the offset 4 and the local value 2.
  // A parent flattened on an axis has no inverse matrix, so its rotation and scale are undone one
  // by one instead.
  const Mat4& above = m_above->LocalToWorld();
  const Vec3 offset = position - Vec3(above[3]);
  SetLocalPosition(glm::determinant(glm::mat3(above)) != 0
                       ? glm::inverse(glm::mat3(above)) * offset
                       : Unscale(glm::inverse(m_above->Rotation()) * offset, m_above->WorldScale()));
}

void Transform::SetRotation(Quat rotation) {
  SetLocalRotation(m_above ? glm::inverse(m_above->Rotation()) * rotation : rotation);
}

void Transform::SetAbove(const Transform* above, bool keepWorldPlace) {
  // The world values hang on `m_above`, so they must be read before it changes.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();
  m_above = above;
  Invalidate();
  if (!keepWorldPlace) return;
  SetPosition(position);
  SetRotation(rotation);
  SetLocalScale(above ? Unscale(scale, above->WorldScale()) : scale);
}

void Transform::Invalidate() {
  // The walk ends at a transform that is already stale, since all below it is stale too. Recompute
  // keeps that rule by refreshing the ancestors first.
  if (!std::exchange(m_stale, true)) InvalidateChildren();
}

void Transform::Recompute() const {
  const Mat4 local = ComposeMatrix(m_position, m_rotation, m_scale);
  m_localToWorld = m_above ? m_above->LocalToWorld() * local : local;
  m_stale = false;
}

}  // namespace Host
