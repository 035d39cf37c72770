/*
 * Looks ahead to the next camera of a stack, and supplies the default route from the full set of
 * parameters to the simpler form of SetupRenderGraph.
 */
#include "render/data/renderer.h"

#include "render/data/float_to_int.h"

namespace Tessaroc::Rendering {

NextCameraInformation NextCameraInformation::Get(std::span<const CameraInformation> cameraInfos,
                                                 Host::Rect basePixelRect, int nextId) {
  // A negative id starts at 0. If only cameras 0 and 2 are valid, an id of 1 gives camera 2, and
  // an id of 3 gives the rectangle's size with one sample.
  for (size_t i = std::max(nextId, 0); i < cameraInfos.size(); ++i) {
    const CameraInformation& next = cameraInfos[i];
    if (next.valid) return {next.renderWidth, next.renderHeight, next.msaa, next.attemptReduceSwitchRT};
  }
  return {ToInt(basePixelRect.width), ToInt(basePixelRect.height)};
}

ScriptableRendererOutput KeshScriptableRenderer::SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                                  const SetupRenderGraphParameters& parameters) {
  // The colour camera target arrives as the back buffer; sizes, sample count and depth handles are
  // not passed on.
  return SetupRenderGraph(graph, context, parameters.camera, parameters.additionData, parameters.stack,
                          parameters.colorBuffer, parameters.colorCameraTarget, parameters.blitToFinal);
}

ScriptableRendererOutput KeshScriptableRenderer::SetupRenderGraph(RenderGraph&, Host::RenderContext&, Host::Camera&,
                                                                  KeshAdditionalCameraData*, Host::VolumeStack&,
                                                                  TextureHandle, TextureHandle, bool) {
  // A renderer that overrides neither form records nothing and returns default handles.
  return {};
}

}  // namespace Tessaroc::Rendering
