/*
 * Records one raster blit that copies a camera's image into the given targets, turned over where
 * the camera kind and graphics API call for it.
 */
#include "render/passes/final_blit_pass.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {

// True for a game camera on an API other than the two OpenGL ones, whose texture origin is at the
// bottom; other camera kinds give false.
bool FinalBlitPass::NeedsFlip(const Host::Camera& camera) {
  const Host::GraphicsApi api = Host::Graphics::Caps().api;
  return camera.kind == Host::CameraKind::Game && api != Host::GraphicsApi::OpenGLES3 &&
         api != Host::GraphicsApi::OpenGLCore;
}

void FinalBlitPass::Add(RenderGraph& graph, const Host::Camera& camera, const FinalBlitPassParameters& parameters) {
  auto builder = graph.AddBlitPass("Final Blit");
  builder.SetSource(parameters.source);
  if (parameters.colorDestination.IsValid()) {
    // Without a clear the old pixels are not loaded, so those outside pixelRect are undefined
    // afterwards.
    builder.SetColorDestination(parameters.colorDestination, 0,
                                parameters.needClear ? Host::LoadAction::Clear : Host::LoadAction::DontCare,
                                parameters.clearColor, Host::StoreAction::Store);
  }
  if (parameters.depthDestination.IsValid()) builder.SetDepthDestination(parameters.depthDestination, true);
  builder.SetViewport(parameters.pixelRect);
  builder.SetFlip(NeedsFlip(camera));
  builder.SetMaterial(parameters.mat, 0);
  builder.RequireSrgbConversion(true);
  builder.SetSetupFunc([](EmptyPassData&, BlitGraphContext&) {});
}

}  // namespace Tessaroc::Rendering
