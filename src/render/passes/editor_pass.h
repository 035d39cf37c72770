#pragma once

#include "host/gfx/camera.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering::EditorPass {

/// Where a scene view would draw its overlays over a camera's targets. The shell has no scene view, so it records
/// nothing.
inline void RenderSceneViewPass(RenderGraph& /*renderGraph*/, const Host::Camera& /*camera*/,
                                TextureHandle /*colorCameraTarget*/, TextureHandle /*depthCameraTarget*/,
                                TextureHandle /*depthBuffer*/, int /*msaa*/) {}

}  // namespace Tessaroc::Rendering::EditorPass
