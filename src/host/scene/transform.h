#pragma once

#include "host/system/math.h"

namespace Host {

/// The place of a scene object. Local values are relative to the parent, the others to the world.
class Transform {
 public:
  Vec3 LocalPosition() const { return m_position; }
  Quat LocalRotation() const { return m_rotation; }
  Vec3 LocalScale() const { return m_scale; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);

  Vec3 Position() const { return LocalToWorld()[3]; }
  Quat Rotation() const { return m_above ? m_above->Rotation() * m_rotation : m_rotation; }
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);

  /// The product of the scales up the tree: exact unless a rotation skews them.
  Vec3 WorldScale() const { return m_above ? m_above->WorldScale() * m_scale : m_scale; }

  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 Forward() const { return Rotation() * kForward; }

  /// Cached, so not for use inside a job: hand the job a copy.
  const Mat4& LocalToWorld() const {
    if (m_stale) Recompute();
    return m_localToWorld;
  }
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

 protected:
  Transform() = default;
  ~Transform() = default;

  void SetAbove(const Transform* above, bool keepWorldPlace);
  void Invalidate();

 private:
  virtual void InvalidateChildren() = 0;
  void Recompute() const;

  const Transform* m_above = nullptr;
  Vec3 m_position{0};
  Quat m_rotation = kNoRotation;
  Vec3 m_scale{1};
  mutable bool m_stale = true;  // Whatever lies below a stale transform is stale too.
  mutable Mat4 m_localToWorld{1};
};

}  // namespace Host
