#pragma once

#include "render/data/renderer.h"
#include "render/data/visible_light_info.h"
#include "render/graph/array_pool.h"
#include "render/graph/verified_graphics_format.h"

/// The steps of recording a camera that the scene and UI renderers have in common.
namespace Tessaroc::Rendering::CameraSteps {

struct Buffers {
  TextureHandle color;
  TextureHandle depth;
  TextureHandle previousColor;  ///< The image of the previous camera, when `color` does not hold it.
};

VerifiedGraphicsFormat ColorFormat(const SetupRenderGraphParameters& parameters);

/// In minimal mode the camera's targets; else the previous camera's buffers where they fit, or new ones.
Buffers AcquireBuffers(RenderGraph& graph, const SetupRenderGraphParameters& parameters, int msaa);

/// A camera without data counts as a base camera.
void AddCameraSetup(RenderGraph& graph, const SetupRenderGraphParameters& parameters,
                    const KeshAdditionalCameraData* additionData);

/// Into the camera's targets. Around a viewport they turn black.
void AddFinalBlit(RenderGraph& graph, const SetupRenderGraphParameters& parameters, TextureHandle colorBuffer);

Host::CullingParameters WithShadowDistance(Host::CullingParameters parameters, const KeshAdditionalCameraData* data);

/// Keeps the lights until the camera's passes have run.
void AddDisposePass(RenderGraph& graph, PooledArray<VisibleLightInfo> additionalLights);

/// Whether the camera renders to the whole of its target, pixel for pixel.
bool MatchesTarget(const GetSupportMinimalModeParameters& parameters);

}  // namespace Tessaroc::Rendering::CameraSteps
