#pragma once

#include "host/gfx/culling.h"
#include "render/graph/handles.h"

// Offered to the game's renderers.
namespace Tessaroc::Rendering {

class RenderGraph;

namespace WaterUtil {
/// With the effects off, a placeholder of 4 x 4.
TextureHandle CreateWaterFX(RenderGraph& graph, bool enableWaterFX, int width, int height, float scale);
}  // namespace WaterUtil

namespace WaterFXPass {
/// Clears the effects texture to (0, 0.5, 0.5, 0.5) and, when enabled, draws what has a "WaterFX" pass into it.
TextureHandle Add(RenderGraph& graph, const Host::CullingResults& cullingResults, bool enabled, int width, int height);
}  // namespace WaterFXPass

}  // namespace Tessaroc::Rendering
