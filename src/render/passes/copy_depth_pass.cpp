/*
 * Copies depth by drawing with a material that reads the source as a texture, either as a graph
 * pass of its own or straight into a command buffer. Both ways bind the source with its sample
 * count before the draw. The camera's depth texture is built on the graph variant, with a new
 * target described after the depth buffer.
 */
#include "render/passes/copy_depth_pass.h"

#include "render/data/pipeline_asset.h"
#include "render/graph/attachments.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {
namespace {

struct CopyDepthPassData {
  TextureHandle source;
  int msaa;
};

}  // namespace

TextureHandle CopyDepthPass::Add(std::string_view name, RenderGraph& graph, TextureHandle source,
                                 TextureHandle colorDestination, TextureHandle depthDestination, int msaa) {
  auto builder = graph.AddBlitPass<CopyDepthPassData>(name);
  // The setup function captures nothing, so the handle and sample count reach it through the pass
  // data.
  builder.Data() = {builder.ReadTexture(source), msaa};
  if (colorDestination.IsValid()) builder.SetColorDestination(colorDestination, false);
  builder.SetDepthDestination(depthDestination, true);
  builder.SetMaterial(KeshRenderPipelineAsset::Current()->CommonMaterials().copyDepth.get(), 0);
  builder.SetSetupFunc(
      [](CopyDepthPassData& data, BlitGraphContext& context) { BindDepthSource(context.cmd, data.source, data.msaa); });
  return depthDestination;
}

void CopyDepthPass::Execute(Host::CommandBuffer& cmd, TextureHandle rt, TextureHandle target,
                            const Host::Material* copyDepth, int msaa) {
  SetupCommandBuffer setup(cmd, nullptr);
  BindDepthSource(setup, rt, msaa);
  cmd.SetTarget(target);
  cmd.DrawTriangle(copyDepth, 0);
}

TextureHandle DepthTextureBlitPass::AddPass(RenderGraph& graph, bool needDepthTexture, TextureHandle depthBuffer,
                                            int downSample) {
  if (!needDepthTexture) {
    const RenderGraphDefaultResources& defaults = graph.DefaultResources();
    // With reversed depth far is 0, hence black; otherwise it is 1, hence white.
    return Host::Graphics::Caps().reversedDepth ? defaults.blackTexture : defaults.whiteTexture;
  }
  TextureDesc desc = graph.GetTextureDesc(depthBuffer);
  desc.name = "Camera Depth Texture";
  desc.depthBufferBits = 24;
  desc.colorFormat = VerifiedGraphicsFormat::None;
  // A width of 1920 with downSample 1 gives 960; a side of 1 stays 1.
  desc.width = DownSampled(desc.width, downSample);
  desc.height = DownSampled(desc.height, downSample);
  desc.filterMode = Host::FilterMode::Bilinear;
  desc.msaaSamples = 1;
  desc.clearBuffer = false;
  return CopyDepthPass::Add("Copy Depth Texture", graph, depthBuffer, {}, graph.CreateTexture(desc), 1);
}

}  // namespace Tessaroc::Rendering
