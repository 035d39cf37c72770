#pragma once

#include "host/gfx/culling.h"

namespace Host {

/// How a light looks at what it shadows. The matrices follow a camera's conventions.
struct ShadowView {
  Mat4 view{1};
  Mat4 projection{1};
  Vec4 cullingSphere{0};  ///< Holds all that is to receive the shadow.
};

/// One of the consecutive stretches into which a camera's shadow distance is cut.
struct CascadeSplit {
  int index = 0;
  int count = 1;
  Vec3 ends{1, 0, 0};  ///< Of all but the last, as shares of the distance.
};

// These throw ArgumentOutOfRangeError for a light or split that does not exist.

/// Over the light's cone. Nothing for another type of light, or when the range ends before the shadow's near plane.
std::optional<ShadowView> SpotShadowView(const CullingResults& culling, int lightIndex);

/// Over a sphere around the split, and back to `nearPlane` before the first caster. Its size does not change as the
/// camera turns and it moves by whole texels, so that edges do not crawl. Nothing for another type of light, or when
/// the shadow distance ends before the camera's near plane.
std::optional<ShadowView> DirectionalShadowView(const CullingResults& culling, int lightIndex,
                                                const CascadeSplit& split, int resolution, float nearPlane);

}  // namespace Host
