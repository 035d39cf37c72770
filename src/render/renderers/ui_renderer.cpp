/*
 * Records the frame of a camera that draws one list of transparent objects, plus a list drawn with
 * the error material, in a single forward pass. Culling comes first because both lists are made
 * from its results, and the time values and camera setup are added ahead of the pass. The
 * parameters then decide whether the caller gets the buffers back or the image is finished here.
 */
#include "render/renderers/ui_renderer.h"

#include "render/data/pipeline_asset.h"
#include "render/passes/draw_render_utils.h"
#include "render/passes/forward_pass.h"
#include "render/passes/setup_passes.h"
#include "render/renderers/camera_steps.h"

namespace Tessaroc::Rendering {

ScriptableRendererOutput UIRenderer::SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                      const SetupRenderGraphParameters& parameters) {
  const std::optional<Host::CullingParameters> cullingParameters = parameters.camera.GetCullingParameters();
  // Without culling parameters nothing is recorded, and the caller keeps the color buffer it
  // passed in.
  if (!cullingParameters) return {parameters.colorBuffer};

  const CameraSteps::Buffers buffers = CameraSteps::AcquireBuffers(graph, parameters, 1);
  const Host::CullingResults& culling = context.Cull(*cullingParameters);
  ShaderTimeValuesSetupPass::Add(graph);
  CameraSteps::AddCameraSetup(graph, parameters, parameters.additionData);

  Host::Material* materialError = KeshRenderPipelineAsset::Current()->CommonMaterials().materialError.get();
  const RendererListHandle transparent =
      graph.CreateRendererList(DrawRenderUtils::CreateTransparentRendererListDesc(culling));
  const RendererListHandle errors = graph.CreateRendererList(
      DrawRenderUtils::CreateTransparentMaterialErrorRendererListDesc(materialError, 0, culling));
  const LoadStoreInfo loadStore(parameters.camera, buffers.previousColor, 1, parameters.blitToFinal, true);
  const GeometryPassOutput output =
      ForwardPass::Add("UI Transparent", graph, buffers.color, buffers.depth, loadStore, transparent, errors);

  // Someone else finishes the image, so both buffers are handed on.
  if (!parameters.blitToFinal) return {output.colorBuffer, output.depthBuffer};
  // Minimal mode skips the blit although blitToFinal is set. Either way the result is empty: no
  // buffer is left to go on with.
  if (!parameters.isMinimalMode) CameraSteps::AddFinalBlit(graph, parameters, output.colorBuffer);
  return {};
}

bool UIRenderer::SupportMinimalMode(const Host::Camera&, const KeshAdditionalCameraData*,
                                    const GetSupportMinimalModeParameters& parameters) {
  // The target alone decides; the camera and its data are not read.
  return CameraSteps::MatchesTarget(parameters);
}

}  // namespace Tessaroc::Rendering
