#pragma once

#include <span>

#include "host/system/math.h"

namespace Tessaroc::Rendering {

/// All that a decal's box depends on.
struct DecalPose {
  Host::Vec3 position{0};
  Host::Quat rotation = Host::kNoRotation;
  Host::Vec3 scale{1};  ///< The effective one.
  Host::Vec3 size{1};
  Host::Vec3 offset{0};

  bool operator==(const DecalPose&) const = default;
};

struct DecalBox {
  DecalPose pose;
  bool dirty = true;
  /// From the unit cube about the origin, whose -Y is the direction of projection.
  Host::Mat4 decalToWorld{1};
  Host::Vec4 boundingSphere{0};
};

/// Brings the dirty boxes up to date with their poses.
struct DecalUpdateJob {
  std::span<DecalBox> boxes;

  void Execute(int index) const;
};

}  // namespace Tessaroc::Rendering
