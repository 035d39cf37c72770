#pragma once

#include <boost/describe/enum.hpp>

#include "host/gfx/listed.h"
#include "host/system/math.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(LightType, Spot, Directional, Point, Area, Disc)
BOOST_DEFINE_ENUM_CLASS(LightShadows, None, Hard, Soft)
BOOST_DEFINE_ENUM_CLASS(BakeType, Realtime, Mixed, Baked)
BOOST_DEFINE_ENUM_CLASS(MixedBakeMode, IndirectOnly, Subtractive, Shadowmask)

/// What the tool that baked the scene left on a light.
struct BakeResult {
  bool isBaked = false;
  BakeType type = BakeType::Realtime;
  MixedBakeMode mixedMode = MixedBakeMode::IndirectOnly;
  int occlusionChannel = -1;

  void Describe(Fields& fields);
};

/// Shines along its object's +Z.
class Light final : public Listed<Light> {
 public:
  LightType type = LightType::Point;
  Color color{1};  ///< sRGB.
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  ///< The whole cone, in degrees.
  float innerSpotAngle = 21.8f;
  uint32_t cullingMask = UINT32_MAX;
  uint32_t renderingLayerMask = 1;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  float shadowBias = 0.05f;
  float shadowNormalBias = 0.4f;
  float shadowNearPlane = 0.2f;
  BakeResult baking;

  /// The colour times the intensity, in the active colour space.
  Color FinalColor() const;

  void Describe(Fields& fields) override;
};

}  // namespace Host
