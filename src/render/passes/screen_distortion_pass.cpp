/*
 * Bends a camera's image in two graph passes. The first draws the distorting objects into an
 * offset texture, with the camera's depth attached; the second samples image and offsets through
 * the material and writes a new texture, which is returned. Reading the offsets makes the second
 * pass depend on the first.
 */
#include "render/passes/screen_distortion_pass.h"

#include "render/graph/render_graph.h"
#include "render/passes/draw_render_utils.h"
#include "render/passes/image_desc.h"

namespace Tessaroc::Rendering::ScreenDistortionPass {

using Host::LoadAction;
using Host::StoreAction;

namespace {

struct ScreenDistortionAccumulatePassData {
  RendererListHandle renderList;
};

struct ScreenDistortionBlitPassData {
  TextureHandle distortionRT;
};

// Half floats are preferred and full floats are the fallback; the result is empty when the device
// supports neither.
VerifiedGraphicsFormat::Optional DistortionRTFormat() {
  return VerifiedGraphicsFormat::TryVerify(Host::PixelFormat::R16G16_SFloat,
                                           VerifiedGraphicsFormat::TryVerify(Host::PixelFormat::R32G32_SFloat));
}

TextureHandle CreateTarget(RenderGraph& graph, std::string_view name, const TextureDesc& color,
                           VerifiedGraphicsFormat format, Host::Color clearColor = Host::Color(0)) {
  // Taking the size from the camera's colour keeps offsets and output pixel for pixel with the
  // image.
  TextureDesc desc = ImageDesc(name, color.PixelSize(), format);
  desc.clearColor = clearColor;
  return graph.CreateTexture(desc);
}

void Accumulate(RenderGraph& graph, RendererListHandle list, TextureHandle offsets, TextureHandle depthBuffer) {
  auto builder = graph.AddGraphicsPass<ScreenDistortionAccumulatePassData>("Accumulate");
  builder.SetColorAttachment(offsets, 0, LoadAction::Clear, StoreAction::Store);
  // Depth of field and the next camera of the stack still need the depth.
  builder.SetDepthAttachment(depthBuffer, LoadAction::Load, StoreAction::Store);
  // Declares the list to the graph and keeps its handle for the render function, which runs later.
  builder.Data() = {builder.UseRendererList(list)};
  builder.SetRenderFunc([](ScreenDistortionAccumulatePassData& data, GraphicsGraphContext& context) {
    context.cmd.DrawRendererList(data.renderList);
  });
}

}  // namespace

bool Valid() { return DistortionRTFormat().has_value(); }

TextureHandle Add(RenderGraph& graph, const Host::CullingResults& cullingResults, const Host::Material* distortionMat,
                  TextureHandle colorBuffer, TextureHandle depthBuffer) {
  const RenderGraphProfilingScope scope(graph, "Screen Distortion");
  const TextureDesc color = graph.GetTextureDesc(colorBuffer);
  // Sorted to save state changes alone; distance plays no part.
  const RendererListHandle list = graph.CreateRendererList(DrawRenderUtils::CreateRendererListDesc(
      cullingResults, {"ScreenDistortion"}, PredefinedRenderSettings::TransparentRenderQueueRange,
      Host::SortBy::kStateChanges, 0));
  // Where Valid is false the texture still gets a format, instead of an empty optional being read.
  const TextureHandle offsets =
      CreateTarget(graph, "Distortion RT", color, DistortionRTFormat().value_or(VerifiedGraphicsFormat::R8G8B8A8_UNorm),
                   Host::Color(0, 0, 0, 1));
  Accumulate(graph, list, offsets, depthBuffer);

  auto builder = graph.AddBlitPass<ScreenDistortionBlitPassData>("Blit");
  builder.SetSource(colorBuffer);
  builder.Data() = {builder.ReadTexture(offsets)};
  // Ties the blit to the list that the first pass draws, so that an empty list can cull both
  // together.
  builder.DependsOn(list);
  builder.SetMaterial(distortionMat, 0);
  builder.SetSetupFunc([](ScreenDistortionBlitPassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture("_DistortionTex", data.distortionRT);
  });
  // A texture should not be sampled while it is drawn to, so the result goes into a new one of the
  // same size and colour format. The blit covers it, hence no load.
  return builder.SetColorDestination(CreateTarget(graph, "Distortion Output", color, color.colorFormat), 0,
                                     LoadAction::DontCare, Host::Color(0), StoreAction::Store, colorBuffer);
}

}  // namespace Tessaroc::Rendering::ScreenDistortionPass
