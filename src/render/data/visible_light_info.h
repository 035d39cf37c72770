#pragma once

#include "host/system/rect.h"
#include "render/data/light_data.h"

namespace Tessaroc::Rendering {

BOOST_DEFINE_ENUM_CLASS(MixedLightingMode, None, Shadowmask, Subtractive)

/// All that passes and jobs need of one visible light. Angles are whole cones, in degrees.
struct VisibleLightInfo {
  int index = 0;  ///< In the culling results.
  Host::LightType lightType = Host::LightType::Point;
  Host::Color finalColor{0};
  Host::Rect screenRect;
  Host::Mat4 localToWorldMatrix{1};
  Host::Mat4 worldToLocalMatrix{1};
  float range = 0;
  float spotAngle = 0;
  bool intersectsNearPlane = false;
  bool intersectsFarPlane = false;
  float innerSpotAngle = 0;
  Host::Vec4 lightOcclusionProbeChannel{0};
  uint32_t lightLayerMask = 0;
  MixedLightingMode mixedLightingMode = MixedLightingMode::None;
  Host::LightShadows shadows = Host::LightShadows::None;
  float shadowStrength = 0;
  float shadowBias = 0;
  float shadowNormalBias = 0;
  float shadowNearPlane = 0;
  ShadowProjection shadowProjection = ShadowProjection::StableFit;
  Host::Bounds customShadowBounds;
  Host::Quat customShadowBoundsRot = Host::kNoRotation;
  ShadowBoundMarker::BoundType customShadowBoundsType = ShadowBoundMarker::BoundType::Box;
  float fitBoundOffset = 0;
  Host::Vec3 forward = Host::kForward;
  Host::Quat rotation = Host::kNoRotation;
  bool autoRotateShadowMap = true;
  bool autoRotateStaticShadowMap = true;
};

/// Half of a cone's angle, in radians.
inline float HalfAngle(float degrees) { return degrees * 0.017453292f * 0.5f; }

}  // namespace Tessaroc::Rendering
