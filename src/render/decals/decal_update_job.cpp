/*
 * Turns each dirty pose into the matrix and bounding sphere of its box, converting from a
 * projector that looks along +Z to a cube that is projected along -Y.
 */
#include "render/decals/decal_update_job.h"

#include <utility>

namespace Tessaroc::Rendering {

using Host::Vec3;

namespace {

constexpr Host::Quat k_MinusYtoZRotation(0.70710677f, -0.70710677f, 0, 0);
constexpr Host::Quat k_YtoZRotation(0.70710677f, 0.70710677f, 0, 0);

// A negative z scale turns the box the other way. The signs below keep it from being mirrored.

Host::Quat ResolveRotation(const DecalPose& pose) {
  return pose.rotation * (pose.scale.z >= 0 ? k_MinusYtoZRotation : k_YtoZRotation);
}

// Y and z trade places, as the cube's y is the projection axis. An even number of factors ends up
// negative: a scale of (-1, 1, 1) becomes (-1, 1, -1), so two sides flip.
Vec3 ResolveDecalSize(Vec3 size, Vec3 scale) {
  if (scale.z < 0) scale.y = -scale.y;
  if (((scale.x < 0) != (scale.y < 0)) != (scale.z < 0)) scale.z = -scale.z;
  return {size.x * scale.x, size.z * scale.z, size.y * scale.y};
}

Vec3 ResolveDecalOffset(Vec3 offset, Vec3 scale) {
  if (scale.z < 0) scale *= Vec3(1, -1, -1);
  return {offset.x * scale.x, -offset.z * scale.z, offset.y * scale.y};
}

// Opposite corners of an unsheared box span its full diagonal: sides of 2, 1 and 2 give 3, hence a
// radius of 1.5.
Host::Vec4 GetDecalProjectBoundingSphere(const Host::Mat4& decalToWorld) {
  const Vec3 low = Host::TransformPoint(decalToWorld, Vec3(-0.5f));
  const Vec3 high = Host::TransformPoint(decalToWorld, Vec3(0.5f));
  return {(low + high) * 0.5f, glm::distance(low, high) * 0.5f};
}

}  // namespace

void DecalUpdateJob::Execute(int index) const {
  DecalBox& box = boxes[index];
  if (!std::exchange(box.dirty, false)) return;
  const DecalPose& pose = box.pose;
  // The outer matrix has no scale, since the offset and size already contain it.
  box.decalToWorld = Host::ComposeMatrix(pose.position, ResolveRotation(pose), Vec3(1)) *
                     Host::ComposeMatrix(ResolveDecalOffset(pose.offset, pose.scale), Host::kNoRotation,
                                         ResolveDecalSize(pose.size, pose.scale));
  box.boundingSphere = GetDecalProjectBoundingSphere(box.decalToWorld);
}

}  // namespace Tessaroc::Rendering
