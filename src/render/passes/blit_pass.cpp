/*
 * Records one blit pass in the render graph: source and material are always set, each destination
 * just when its handle is valid, and the handles the builder gives back are returned.
 */
#include "render/passes/blit_pass.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {

BlitPass::Output BlitPass::AddPass(std::string_view name, RenderGraph& graph, TextureHandle source,
                                   Host::Surface sourceSubElement, TextureHandle destination,
                                   bool discardPreviousContent, TextureHandle destinationDepth,
                                   bool discardDepthPreviousContent, const Host::Material* material, int pass) {
  auto builder = graph.AddBlitPass(name);
  builder.SetSource(source, sourceSubElement);
  Output output;
  if (destination.IsValid()) output.color = builder.SetColorDestination(destination, discardPreviousContent);
  if (destinationDepth.IsValid()) {
    output.depth = builder.SetDepthDestination(destinationDepth, discardDepthPreviousContent);
  }
  builder.SetMaterial(material, pass);
  // Binds nothing more, as this pass carries no data of its own.
  builder.SetSetupFunc([](EmptyPassData&, BlitGraphContext&) {});
  return output;
}

}  // namespace Tessaroc::Rendering
