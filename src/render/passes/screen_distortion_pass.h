#pragma once

#include "host/gfx/culling.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Transparent objects with a "ScreenDistortion" pass draw offsets into "_DistortionTex", by which a material then
/// bends the image.
namespace ScreenDistortionPass {

/// Whether the device can render to two float channels.
bool Valid();

/// The bent image. When there is no such object the graph may cull both passes, and it then stands for `colorBuffer`.
TextureHandle Add(RenderGraph& graph, const Host::CullingResults& cullingResults, const Host::Material* distortionMat,
                  TextureHandle colorBuffer, TextureHandle depthBuffer);

}  // namespace ScreenDistortionPass
}  // namespace Tessaroc::Rendering
