#pragma once

#include "host/gfx/command_buffer.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Copies a depth buffer of `msaa` samples into another depth target.
namespace CopyDepthPass {

/// A valid colour destination is bound too, and keeps its content. Returns `depthDestination`.
TextureHandle Add(std::string_view name, RenderGraph& graph, TextureHandle source, TextureHandle colorDestination,
                  TextureHandle depthDestination, int msaa);

/// The same from inside a pass function of the game.
void Execute(Host::CommandBuffer& cmd, TextureHandle rt, TextureHandle target, const Host::Material* copyDepth,
             int msaa);

}  // namespace CopyDepthPass

namespace DepthTextureBlitPass {

/// A copy of the depth buffer that passes can sample while they test against it. When none is needed, a default texture
/// that reads as far.
TextureHandle AddPass(RenderGraph& graph, bool needDepthTexture, TextureHandle depthBuffer, int downSample);

}  // namespace DepthTextureBlitPass

/// A side of a texture, halved `downSample` times but never to nothing. Only the low five bits count.
inline int DownSampled(int size, int downSample) { return std::max(size >> (downSample & 31), 1); }

}  // namespace Tessaroc::Rendering
