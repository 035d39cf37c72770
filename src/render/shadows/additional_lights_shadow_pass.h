#pragma once

#include "render/shadows/shadow_util.h"

/// One slice for each spot or directional light, beside the main one, that shadows something.
namespace Tessaroc::Rendering::AdditionalLightsShadowPass {

/// Draws the map and publishes it, with a matrix and parameters for each light in the order of `additionalLights`. The
/// null handle when no light is shadowed or the device has no texture arrays.
TextureHandle Add(RenderGraph& graph, const Host::CullingResults& culling,
                  std::span<const VisibleLightInfo> additionalLights, int resolution, Host::ShadowCasters casters,
                  bool softShadows);

}  // namespace Tessaroc::Rendering::AdditionalLightsShadowPass
