#pragma once

#include "render/graph/compiled_graph.h"

namespace Tessaroc::Rendering {

/// Binds and clears the attachments of a pass; in a merged chain, only the first pass binds.
void BeginAttachments(Host::CommandBuffer& cmd, const CompiledPassInfo& info, const RenderGraphParameters& parameters);

/// Resolves them after the last pass of a chain.
void EndAttachments(Host::CommandBuffer& cmd, const CompiledPassInfo& info, const RenderGraphParameters& parameters);

/// Binds a depth buffer as "_DepthBufferMS" or "_DepthBuffer", and sets the keywords for its sample count.
void BindDepthSource(SetupCommandBuffer& cmd, Host::TextureView depth, int msaaSamples);

}  // namespace Tessaroc::Rendering
