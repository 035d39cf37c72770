/*
 * Converts between Euler angles, quaternions and matrices, with the turn order yaw * pitch * roll
 * shared by FromEuler and ToEuler.
 */
#include "host/system/math.h"

namespace Host {

Quat FromEuler(Vec3 degrees) {
  const Vec3 angles = glm::radians(degrees);
  return glm::angleAxis(angles.y, kUp) * glm::angleAxis(angles.x, kRight) * glm::angleAxis(angles.z, kForward);
}

Vec3 ToEuler(Quat rotation) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  // The third column is (cos x sin y, -sin x, cos x cos y), so this is the size of cos x.
  const float level = std::hypot(m[2].x, m[2].z);
  Vec3 angles{std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y)};
  // Looking straight up or down, yaw and roll turn about the same axis: give it all to the yaw.
  if (level < 1e-4f) angles = {angles.x, std::atan2(-m[0].z, m[0].x), 0};
  // Brings -90 to 270, and 360 back to 0.
  return glm::mod(glm::degrees(angles) + 360.0f, 360.0f);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (forward == Vec3(0)) return kNoRotation;
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  // `forward` runs along `up`, so the cross product gives no direction. World right, less its part
  // along z, serves instead, unless z itself is close to it.
  if (glm::length(x) < 1e-6f) x = std::abs(z.x) < 0.9f ? kRight - z * z.x : glm::cross(kUp, z);
  x = glm::normalize(x);
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Mat4 ComposeMatrix(Vec3 translation, Quat rotation, Vec3 scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(translation, 1)};
}

}  // namespace Host
