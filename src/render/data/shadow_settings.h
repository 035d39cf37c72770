#pragma once

#include <boost/describe/enum.hpp>

#include "host/system/math.h"

namespace Host {
class Fields;
}

namespace Tessaroc::Rendering {

enum class CascadeCount { _1 = 1, _2 = 2 };
BOOST_DESCRIBE_ENUM(CascadeCount, _1, _2)

enum class ShadowResolution { _256 = 256, _512 = 512, _1024 = 1024, _2048 = 2048, _4096 = 4096 };
BOOST_DESCRIBE_ENUM(ShadowResolution, _256, _512, _1024, _2048, _4096)

BOOST_DEFINE_ENUM_CLASS(ShadowProjection, StableFit, CloseFit, CustomBoundFit)

/// Which shadow maps a renderer draws, and how fine.
struct ShadowQualitySetting {
  static constexpr ShadowQualitySetting Default() { return {}; }

  bool mainLightShadowCastEnabled = true;
  ShadowResolution mainLightShadowmapResolution = ShadowResolution::_1024;
  CascadeCount mainLightShadowCascadeCount = CascadeCount::_1;
  bool additionalLightsShadowCastEnabled = true;
  ShadowResolution additionalLightsShadowmapResolution = ShadowResolution::_512;
  bool mainLightStaticShadowCastEnabled = true;
  ShadowResolution mainLightStaticShadowmapResolution = ShadowResolution::_512;
  CascadeCount mainLightStaticShadowmapCascadeCount = CascadeCount::_1;
  bool softShadows = true;

  void Describe(Host::Fields& fields);
};

/// How far a camera sees shadows.
struct ShadowSetting {
  static constexpr float DefaultMaxShadowDistance = 100;
  static constexpr Host::Vec3 DefaultCascadeSplitData{1, 0, 0};
  static constexpr ShadowSetting Default() { return {}; }

  float maxShadowDistance = DefaultMaxShadowDistance;
  float cascade2Split = 0.25f;  ///< The share of the distance that the first of two cascades covers.

  float MaxShadowDistance() const { return maxShadowDistance; }
  void SetMaxShadowDistance(float distance) { maxShadowDistance = distance > 0 ? distance : 0; }

  /// Where each cascade ends, as a share of the distance.
  Host::Vec3 CalcSplitData(CascadeCount cascadeCount) const {
    return cascadeCount == CascadeCount::_2 ? Host::Vec3(cascade2Split, 1, 0) : DefaultCascadeSplitData;
  }

  void Describe(Host::Fields& fields);
};

namespace ShadowUtil {

inline constexpr int k_StaticShadowmapMaxCascades = 4;

/// How one cascade or light was drawn into a shadow map.
struct ShadowSliceData {
  Host::Mat4 viewMatrix{0};
  Host::Mat4 projMatrix{0};
  Host::Mat4 shadowMatrix{0};
  Host::Vec4 distance{0};  ///< The culling sphere.

  void Clear() { *this = {Host::Mat4(1), Host::Mat4(1), Host::Mat4(1)}; }
};

}  // namespace ShadowUtil

}  // namespace Tessaroc::Rendering
