/*
 * Adds ready-made passes that copy, resolve, blit or build mipmaps. Each goes through AddTransfer,
 * which declares the read and the write, and then sets the function that does the work when the
 * graph runs.
 */
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {
namespace {

// Only the blit fills in the material and the shader pass.
struct TransferData {
  TextureHandle source;
  TextureHandle destination;
  Host::Ref<const Host::Material> material;
  int shaderPass = -1;
};

// The caller must still set a render function on the returned builder.
RenderGraphBuilder<TransferData> AddTransfer(RenderGraph& graph, std::string_view name, TextureHandle source,
                                             TextureHandle destination) {
  auto builder = graph.AddRenderPass<TransferData>(name);
  builder.Data().source = builder.ReadTexture(source);
  builder.Data().destination = builder.WriteTexture(destination);
  return builder;
}

void Copy(TransferData& data, RenderGraphContext& context) { context.cmd.Copy(data.source, data.destination); }

}  // namespace

void RenderGraph::AddMovePass(TextureHandle source, TextureHandle destination) {
  AddTransfer(*this, "Move Pass", source, destination).SetRenderFunc(&Copy);
}

void RenderGraph::AddResolvePass(TextureHandle source, TextureHandle destination) {
  // With one sample there is nothing to resolve. With 4, the pass is added under its own name but
  // runs the same Copy.
  if (GetTextureDesc(source).msaaSamples == 1) return AddMovePass(source, destination);
  AddTransfer(*this, "Resolve Pass", source, destination).SetRenderFunc(&Copy);
}

void RenderGraph::AddRawBlitPass(TextureHandle source, TextureHandle destination, const Host::Material* material,
                                 int shaderPass) {
  auto builder = AddTransfer(*this, "Raw Blit Pass", source, destination);
  builder.Data().material = material;
  builder.Data().shaderPass = shaderPass;
  // Captures nothing, because it runs after this method has returned; its arguments travel in the
  // pass data.
  builder.SetRenderFunc([](TransferData& data, RenderGraphContext& context) {
    context.cmd.Blit(data.source, data.destination, data.material.Get(), data.shaderPass);
  });
}

void RenderGraph::AddGenerateMipmapsPass(TextureHandle texture) {
  // Both read and written, as the smaller levels are computed from what the texture already holds.
  AddTransfer(*this, "Generate Mipmaps Pass", texture, texture)
      .SetRenderFunc(
          [](TransferData& data, RenderGraphContext& context) { context.cmd.GenerateMips(data.destination); });
}

}  // namespace Tessaroc::Rendering
