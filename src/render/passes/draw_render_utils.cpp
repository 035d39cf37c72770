/*
 * Builds descriptions of renderer lists and draws nothing itself. The public functions choose
 * queue, sorting and per-object data, then go through one of two local helpers, for error and for
 * lit drawing, or straight to the general function that fills the description. The helpers add
 * what that function has no parameter for: an override material or an override of the render
 * state.
 */
#include "render/passes/draw_render_utils.h"

namespace Tessaroc::Rendering::DrawRenderUtils {

using namespace PredefinedRenderSettings;

namespace {

// Asks for no sorting and no per-object data, and leaves both masks at all bits, so neither layer
// nor rendering layer excludes an object.
Desc ErrorDesc(Host::Material* materialError, int pass, const Cull& cull, Host::QueueRange queues) {
  Desc desc = CreateRendererListDesc(cull, LegacyShaderIds, queues, 0, 0);
  desc.overrideMaterial = materialError;
  desc.overridePass = pass;
  return desc;
}

Desc LitDesc(bool gpuPipline, const Cull& cull, const Host::PassTags& passNames, Host::QueueRange queues,
             uint32_t sorting, uint32_t layer, const Host::RasterOverride& stateBlock) {
  Desc desc = CreateRendererListDesc(cull, passNames, queues, sorting,
                                     gpuPipline ? GPUPipelinePerObjectData : CPUPipelinePerObjectData, layer);
  desc.stateOverride = stateBlock;
  return desc;
}

}  // namespace

Desc CreateRendererListDesc(const Cull& cull, const Host::PassTags& passNames, Host::QueueRange renderQueueRange,
                            uint32_t sortingCriteria, uint32_t perObjectData, uint32_t layer,
                            uint32_t renderingLayerMask) {
  // The description keeps the address of the culling results, so they must outlive it.
  return {&cull, passNames, renderQueueRange, sortingCriteria, perObjectData, layer, renderingLayerMask};
}

Desc CreateTransparentRendererListDesc(const Cull& cull) {
  // False selects the per-object data of the CPU pipeline; with no range given, the list takes the
  // predefined transparent queues.
  return CreateTransparentRendererListDesc(false, cull, TransparentShaderIds);
}

Desc CreateOpaqueMaterialErrorRendererListDesc(Host::Material* materialError, int pass, const Cull& cull) {
  return ErrorDesc(materialError, pass, cull, OpaqueRenderQueueRange);
}

Desc CreateTransparentMaterialErrorRendererListDesc(Host::Material* materialError, int pass, const Cull& cull) {
  return ErrorDesc(materialError, pass, cull, TransparentRenderQueueRange);
}

Desc CreateOpaqueRendererListDesc(bool gpuPipline, const Cull& cull, const Host::PassTags& passNames,
                                  std::optional<Host::QueueRange> renderQueueRange, uint32_t layer,
                                  const Host::RasterOverride& stateBlock) {
  // The predefined range stands in just for an absent one; a range that is passed is used as it
  // is, even outside the opaque queues.
  return LitDesc(gpuPipline, cull, passNames, renderQueueRange.value_or(OpaqueRenderQueueRange), kFrontToBackSorting,
                 layer, stateBlock);
}

Desc CreateTransparentRendererListDesc(bool gpuPipline, const Cull& cull, const Host::PassTags& passNames,
                                       std::optional<Host::QueueRange> renderQueueRange, uint32_t layer,
                                       const Host::RasterOverride& stateBlock) {
  return LitDesc(gpuPipline, cull, passNames, renderQueueRange.value_or(TransparentRenderQueueRange),
                 TransparentSortingCriteria, layer, stateBlock);
}

Desc CreateDepthOnlyRendererListDesc(const Cull& cull, const Host::PassTags& passNames,
                                     std::optional<Host::QueueRange> renderQueueRange, uint32_t layer) {
  // The zero requests no per-object data, unlike the lit lists, while the sorting is the same as
  // for opaque ones.
  return CreateRendererListDesc(cull, passNames, renderQueueRange.value_or(OpaqueRenderQueueRange), kFrontToBackSorting,
                                0, layer);
}

}  // namespace Tessaroc::Rendering::DrawRenderUtils
