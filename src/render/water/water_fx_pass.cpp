/*
 * Adds a graph pass that renders the water effects into a colour texture and returns its handle.
 * The pass is recorded even with the effects off; it then only clears a tiny texture, so that
 * callers get a handle either way.
 */
#include "render/water/water_fx_pass.h"

#include "render/data/float_to_int.h"
#include "render/graph/render_graph.h"
#include "render/passes/draw_render_utils.h"
#include "render/passes/image_desc.h"

namespace Tessaroc::Rendering {
namespace {

constexpr Host::PassTags WaterFXShaderIds{"WaterFX"};

struct WaterFXPassData {
  RendererListHandle renderList;
};

}  // namespace

TextureHandle WaterUtil::CreateWaterFX(RenderGraph& graph, bool enableWaterFX, int width, int height, float scale) {
  // With the effects on, 1920 x 1080 at a scale of 0.5 gives 960 x 540. With them off, width,
  // height and scale are ignored.
  const glm::ivec2 size = enableWaterFX ? glm::ivec2(ToInt(width * scale), ToInt(height * scale)) : glm::ivec2(4);
  return graph.CreateTexture(ImageDesc(enableWaterFX ? "WaterFX Texture" : "Empty WaterFX Texture", size,
                                       VerifiedGraphicsFormat::R8G8B8A8_UNorm));
}

TextureHandle WaterFXPass::Add(RenderGraph& graph, const Host::CullingResults& cullingResults, bool enabled, int width,
                               int height) {
  using namespace PredefinedRenderSettings;
  const TextureHandle texture = WaterUtil::CreateWaterFX(graph, enabled, width, height, 1);
  const RenderGraphProfilingScope scope(graph, "Water FX");
  auto builder = graph.AddGraphicsPass<WaterFXPassData>("Water FX");
  // The clear is needed even when there is nothing to draw, so an empty list must not remove the
  // pass.
  builder.AllowRendererListCulling(false);
  // The list is assigned only when enabled; otherwise it keeps this default, which the render
  // function tests before drawing.
  builder.Data() = {};
  if (enabled) {
    builder.Data().renderList =
        builder.UseRendererList(graph.CreateRendererList(DrawRenderUtils::CreateRendererListDesc(
            cullingResults, WaterFXShaderIds, OpaqueRenderQueueRange, TransparentSortingCriteria, 0)));
  }
  builder.SetRenderFunc([](WaterFXPassData& data, GraphicsGraphContext& context) {
    if (data.renderList.IsValid()) context.cmd.DrawRendererList(data.renderList);
  });
  // Eight bits cannot hold 0.5 exactly: the nearest steps are 127/255 and 128/255, so a reader
  // should not compare with 0.5 for equality.
  return builder.SetColorAttachment(texture, 0, Host::LoadAction::Clear, {0, 0.5f, 0.5f, 0.5f},
                                    Host::StoreAction::Store);
}

}  // namespace Tessaroc::Rendering
