/*
 * Steps for recording one camera into the render graph: choosing its buffers, setting its
 * properties, copying the result to its target and releasing its light array. In minimal mode the
 * camera draws straight into its targets, so AcquireBuffers creates nothing and AddCameraSetup
 * reports whether the target is the back buffer.
 */
#include "render/renderers/camera_steps.h"

#include "render/data/float_to_int.h"
#include "render/passes/final_blit_pass.h"
#include "render/passes/setup_passes.h"
#include "render/pipeline/render_pipeline.h"

namespace Tessaroc::Rendering::CameraSteps {
namespace {

struct DisposePassData {
  /// Also when an earlier pass failed.
  void Release() { additionalLights = {}; }

  PooledArray<VisibleLightInfo> additionalLights;
};

}  // namespace

// Moving the array into the pass data keeps it alive until this pass runs, so call this after
// adding the passes that read the lights. An empty array adds no pass.
void AddDisposePass(RenderGraph& graph, PooledArray<VisibleLightInfo> additionalLights) {
  if (!additionalLights) return;
  auto builder = graph.AddSetupPass<DisposePassData>("Native Array Dispose");
  builder.Data().additionalLights = std::move(additionalLights);
  builder.SetSetupFunc([](DisposePassData& data, SetupGraphContext&) { data.Release(); });
}

// Shadows never reach past the far plane: a maximum of 150 with a far clip of 100 gives 100. The
// caller's parameters stay unchanged, since this works on a copy.
Host::CullingParameters WithShadowDistance(Host::CullingParameters parameters, const KeshAdditionalCameraData* data) {
  parameters.shadowDistance =
      std::min(data ? data->MaxShadowDistance() : ShadowSetting::DefaultMaxShadowDistance, parameters.farClip);
  return parameters;
}

VerifiedGraphicsFormat ColorFormat(const SetupRenderGraphParameters& parameters) {
  return KeshRenderPipeline::GetColorBufferFormat(true,
                                                  parameters.additionData && parameters.additionData->NeedAlphaChannel);
}

// The third value is the earlier colour that still has to be brought in. It is the null handle
// when the new buffer already holds that image.
Buffers AcquireBuffers(RenderGraph& graph, const SetupRenderGraphParameters& parameters, int msaa) {
  if (parameters.isMinimalMode) {
    return {parameters.colorCameraTarget, parameters.depthCameraTarget, parameters.colorBuffer};
  }
  const int width = parameters.renderWidth;
  const int height = parameters.renderHeight;
  const auto [color, holdsPrevious] = KeshRenderPipeline::CreateOrCopyColorBuffer(
      parameters.colorBuffer, "Camera Color", graph, width, height, ColorFormat(parameters), msaa);
  const TextureHandle depth = KeshRenderPipeline::CreateOrReuseDepthBuffer(parameters.depthBuffer, "Camera Depth",
                                                                           graph, width, height, 24, msaa, false);
  return {color, depth, holdsPrevious ? TextureHandle::nullHandle : parameters.colorBuffer};
}

void AddCameraSetup(RenderGraph& graph, const SetupRenderGraphParameters& parameters,
                    const KeshAdditionalCameraData* additionData) {
  // A camera without additional data counts as a base camera.
  const bool isBaseCamera = !additionData || additionData->renderType == CameraRenderType::Base;
  CameraPropertiesSetupPass::Add(graph, parameters.camera, isBaseCamera, parameters.basePixelRect.width,
                                 parameters.basePixelRect.height, static_cast<float>(parameters.renderWidth),
                                 static_cast<float>(parameters.renderHeight),
                                 parameters.isMinimalMode && parameters.colorCameraTarget.IsBackbuffer());
}

// Takes the material from the current pipeline asset, so one must be set while this records.
void AddFinalBlit(RenderGraph& graph, const SetupRenderGraphParameters& parameters, TextureHandle colorBuffer) {
  const FinalBlitPass::FinalBlitPassParameters blit(
      colorBuffer, parameters.colorCameraTarget, parameters.depthCameraTarget,
      KeshRenderPipeline::currentAsset()->CommonMaterials().blit.get(), parameters.basePixelRect,
      !parameters.isDefaultViewport, {0, 0, 0, 1});
  FinalBlitPass::Add(graph, parameters.camera, blit);
}

// True only if no scaling is needed: a 1920 x 1080 rectangle rendered at 960 x 540 fails, as does
// any viewport other than the default.
bool MatchesTarget(const GetSupportMinimalModeParameters& parameters) {
  const Host::Rect& pixels = parameters.basePixelRect;
  return parameters.isDefaultViewport && parameters.renderSize == glm::ivec2(ToInt(pixels.width), ToInt(pixels.height));
}

}  // namespace Tessaroc::Rendering::CameraSteps
