#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// +X is right, +Y up and +Z forward. Vectors are columns.
namespace Host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Quat kNoRotation{1, 0, 0, 0};

/// Degrees: roll about z first, then pitch about x, then yaw about y.
Quat FromEuler(Vec3 degrees);

/// Each angle from 0 up to 360.
Vec3 ToEuler(Quat rotation);

/// Turns +Z to `forward`, with +Y as near to `up` as it can be. A zero `forward` gives no rotation.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// Scales, then rotates, then translates.
Mat4 ComposeMatrix(Vec3 translation, Quat rotation, Vec3 scale);

inline Vec3 TransformPoint(const Mat4& affine, Vec3 point) { return affine * Vec4(point, 1); }

}  // namespace Host
