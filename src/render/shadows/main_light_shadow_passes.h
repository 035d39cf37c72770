#pragma once

#include "render/shadows/shadow_util.h"

// Each Add draws a map and publishes it, and returns it; or the null handle when the light shadows nothing.
namespace Tessaroc::Rendering {

struct CascadeParameters {
  float shadowMaxDistance = ShadowSetting::DefaultMaxShadowDistance;
  int resolution = 0;
  CascadeCount cascadesCount = CascadeCount::_1;
  Host::Vec3 cascadesSplit = ShadowSetting::DefaultCascadeSplitData;
  bool softShadows = false;
};

/// The main light's map of this frame, with one slice for each cascade.
namespace DirectionalStandardShadowPass {

/// The box around the light's casters, unless it has none or throws no shadows.
std::optional<Host::Bounds> NeedShadow(const Host::CullingResults& culling, const VisibleLightInfo& light);

TextureHandle Add(RenderGraph& graph, const Host::CullingResults& culling, const VisibleLightInfo& mainLight,
                  const CascadeParameters& parameters, Host::ShadowCasters casters);

}  // namespace DirectionalStandardShadowPass

/// The map of static casters that the light's data keeps. Only the slices that are due are drawn again.
namespace MainLightStaticShadowPass {

using DirectionalStandardShadowPass::NeedShadow;

TextureHandle Add(RenderGraph& graph, const Host::CullingResults& culling, const VisibleLightInfo& mainLight,
                  KeshAdditionalLightData* lightData, const CascadeParameters& parameters);

/// Publishes a static map, which was drawn with these slices. The distance is squared.
void PostSetup(RenderGraph& graph, std::span<const ShadowUtil::ShadowSliceData> sliceData, float shadowDistance,
               float shadowStrength, int resolution, TextureHandle staticShadowmapHandle, bool softShadows);

}  // namespace MainLightStaticShadowPass
}  // namespace Tessaroc::Rendering
