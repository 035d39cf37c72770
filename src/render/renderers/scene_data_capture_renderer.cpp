/*
 * Draws the opaque objects of one camera directly into its colour and depth targets, with no
 * buffers in between. It shares culling, camera set-up and light clean-up with the other renderers
 * through CameraSteps, and gives the forward pass empty shadow and environment data. The dispose
 * pass has to be recorded last, since it takes over the light array.
 */
#include "render/renderers/scene_data_capture_renderer.h"

#include "render/lights/forward_environment.h"
#include "render/lights/light_util.h"
#include "render/passes/draw_render_utils.h"
#include "render/passes/forward_pass.h"
#include "render/passes/setup_passes.h"
#include "render/pipeline/render_pipeline.h"
#include "render/renderers/camera_steps.h"

namespace Tessaroc::Rendering {

ScriptableRendererOutput SceneDataCaptureRenderer::SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                                    const SetupRenderGraphParameters& parameters) {
  using namespace DrawRenderUtils;
  using namespace PredefinedRenderSettings;
  const std::optional<Host::CullingParameters> view = parameters.camera.GetCullingParameters();
  // Without a valid view nothing is recorded and the caller gets empty handles.
  if (!view) return {};

  Host::CullingResults& culling = context.Cull(CameraSteps::WithShadowDistance(*view, parameters.additionData));
  KeshRenderPipelineAsset& asset = *KeshRenderPipeline::currentAsset();
  ShaderTimeValuesSetupPass::Add(graph);
  LightUtil::LightSplit lights =
      LightUtil::SplitLights(culling.Lights(), view->cullingMask, asset.shadowDepthBias, asset.shadowNormalBias);
  CameraSteps::AddCameraSetup(graph, parameters, parameters.additionData);

  // No list asks for per-object data, as nothing is lit. The skybox handle is left out and stays
  // at its default, so no sky is drawn, whatever the camera's clear mode.
  const RendererListCollection::Lists lists{
      graph.CreateRendererList(
          CreateRendererListDesc(culling, DepthOnlyShaderIds, OpaqueRenderQueueRange, DepthOnlySortingCriteria(), 0)),
      graph.CreateRendererList(
          CreateRendererListDesc(culling, OpaqueShaderIds, OpaqueRenderQueueRange, OpaqueSortingCriteria(), 0)),
      graph.CreateRendererList(
          CreateOpaqueMaterialErrorRendererListDesc(asset.CommonMaterials().materialError.get(), 0, culling))};
  const GeometryPassOutput output = ForwardPass::Add(
      "Forward Opaque", graph, {parameters.colorCameraTarget, parameters.depthCameraTarget, {}, parameters.msaa, true},
      LoadStoreInfo(parameters.camera, parameters.colorBuffer, parameters.msaa, false, false), ShadowmapsInfo(),
      ForwardEnvironmentInfo(), lists);
  AddDisposePass(graph, std::move(lights.additionalLights));
  // Returned even for the last camera, where CommonSceneRenderer returns nothing.
  return {output.colorBuffer, output.depthBuffer};
}

void SceneDataCaptureRenderer::AddDisposePass(RenderGraph& graph, PooledArray<VisibleLightInfo> additionalLights) {
  // The qualification matters: a plain AddDisposePass would find this member and call itself.
  CameraSteps::AddDisposePass(graph, std::move(additionalLights));
}

}  // namespace Tessaroc::Rendering
