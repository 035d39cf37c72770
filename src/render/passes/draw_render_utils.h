#pragma once

#include "render/passes/predefined_render_settings.h"

/// Descriptions of renderer lists. The culling results know their camera.
namespace Tessaroc::Rendering::DrawRenderUtils {

using Cull = Host::CullingResults;
using Desc = Host::RendererListDesc;

Desc CreateRendererListDesc(const Cull& cull, const Host::PassTags& passNames, Host::QueueRange renderQueueRange,
                            uint32_t sortingCriteria, uint32_t perObjectData, uint32_t layer = UINT32_MAX,
                            uint32_t renderingLayerMask = UINT32_MAX);

Desc CreateTransparentRendererListDesc(const Cull& cull);

// What has a legacy pass, drawn with the error material in its place.
Desc CreateOpaqueMaterialErrorRendererListDesc(Host::Material* materialError, int pass, const Cull& cull);
Desc CreateTransparentMaterialErrorRendererListDesc(Host::Material* materialError, int pass, const Cull& cull);

// Offered to the game. They sort alike on every device; without a range they take the predefined one.
Desc CreateOpaqueRendererListDesc(bool gpuPipline, const Cull& cull, const Host::PassTags& passNames,
                                  std::optional<Host::QueueRange> renderQueueRange = {}, uint32_t layer = UINT32_MAX,
                                  const Host::RasterOverride& stateBlock = {});
Desc CreateTransparentRendererListDesc(bool gpuPipline, const Cull& cull, const Host::PassTags& passNames,
                                       std::optional<Host::QueueRange> renderQueueRange = {},
                                       uint32_t layer = UINT32_MAX, const Host::RasterOverride& stateBlock = {});
Desc CreateDepthOnlyRendererListDesc(const Cull& cull, const Host::PassTags& passNames,
                                     std::optional<Host::QueueRange> renderQueueRange = {},
                                     uint32_t layer = UINT32_MAX);

}  // namespace Tessaroc::Rendering::DrawRenderUtils
