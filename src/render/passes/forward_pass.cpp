/*
 * Records passes that draw up to ten renderer lists into a camera's attachments. During recording,
 * the helpers declare lists, shadow maps and attachments to the graph and keep what drawing needs
 * in the pass data. The render function runs later and works from that data: it lays the previous
 * colour over the target, then draws the lists in array order.
 */
#include "render/passes/forward_pass.h"

#include "render/data/pipeline_asset.h"

namespace Tessaroc::Rendering {

RendererListCollection RendererListCollection::Create(PassBuilder& builder, const Lists& lists) {
  for (const RendererListHandle list : lists) {
    if (list.IsValid()) builder.DependsOn(list);
  }
  // Null lists stay in the array, so Draw has to test each one again.
  return {lists};
}

void RendererListCollection::Draw(GraphicsCommandBuffer& cmd) const {
  for (const RendererListHandle list : lists) {
    if (list.IsValid()) cmd.DrawRendererList(list);
  }
}

namespace ForwardPass {
namespace {

TextureHandle CreateResolveTarget(RenderGraph& graph, TextureHandle attachment, std::string_view name) {
  if (!attachment.IsValid()) return {};
  TextureDesc desc = graph.GetTextureDesc(attachment);
  desc.name = name;
  // A resolve target holds one sample per pixel, so the multisample settings copied from the
  // attachment are overridden; size and format stay.
  desc.msaaSamples = 1;
  desc.bindTextureMS = false;
  desc.clearBuffer = false;
  desc.clearAfterFirstAlloc = true;
  desc.clearColor = Host::Color(0);
  return graph.CreateTexture(desc);
}

bool ReadIfValid(PassBuilder& builder, TextureHandle texture) {
  if (texture.IsValid()) builder.ReadTexture(texture);
  return texture.IsValid();
}

}  // namespace

// The copy is one triangle with an identity matrix; a scale of 1 and an offset of 0 leave the
// image unshifted. It must run before the lists, or it would cover them.
void ClearAttachments(GraphicsCommandBuffer& cmd, TextureHandle lastColorBuffer) {
  if (!lastColorBuffer.IsValid()) return;
  cmd.SetGlobalTexture("_LastCameraColorBuffer", lastColorBuffer);
  cmd.SetGlobalVector("_BlitScaleBias", {1, 1, 0, 0});
  cmd.DrawProcedural(Host::Mat4(1), KeshRenderPipelineAsset::Current()->CommonMaterials().rtClear.get(), 0,
                     Host::Topology::Triangles, 3);
}

Detail::LightingKeywords Detail::LightingKeywords::Of(PassBuilder& builder, const ShadowmapsInfo& shadowmaps,
                                                      TextureHandle normalBuffer) {
  // Each map is read in a statement of its own: inside the || below, a valid first map would keep
  // the others from being declared.
  const bool main = ReadIfValid(builder, shadowmaps.mainlightShadowmap);
  const bool mainStatic = ReadIfValid(builder, shadowmaps.mainlightStaticShadowmap);
  const bool additional = ReadIfValid(builder, shadowmaps.additionallightShadowmap);
  return {.hasNormalBuffer = normalBuffer.IsValid(),
          .hasMainLightShadow = main,
          .mainLightShadowCascade = main && shadowmaps.mainlightShadowmapIsCascade,
          .hasMainLightStaticShadow = mainStatic,
          .hasAdditionalShadow = additional,
          .softShadow = shadowmaps.softShadow && (main || mainStatic || additional)};
}

void Detail::LightingKeywords::Set(SetupCommandBuffer& cmd) const {
  cmd.SetShaderKeyword("LIGHTING_PASS_OUTPUT_NEED_NORMAL", hasNormalBuffer);
  // The plain and cascade keywords exclude each other: a valid cascaded map gives false here and
  // true on the next line. False values are written too, so that none lingers from an earlier
  // pass.
  cmd.SetShaderKeyword("_MAIN_LIGHT_SHADOWS", hasMainLightShadow && !mainLightShadowCascade);
  cmd.SetShaderKeyword("_MAIN_LIGHT_SHADOWS_CASCADE", mainLightShadowCascade);
  cmd.SetShaderKeyword("_MAIN_LIGHT_STATIC_SHADOWS", hasMainLightStaticShadow);
  cmd.SetShaderKeyword("_ADDITIONAL_LIGHT_SHADOWS", hasAdditionalShadow);
  cmd.SetShaderKeyword("_SHADOWS_SOFT", softShadow);
}

GeometryPassOutput Detail::PrepareAttachments(RenderGraph& graph, PassBuilder& builder,
                                              const AttachmentsInfo& attachments) {
  ReadIfValid(builder, attachments.colorBuffer);
  ReadIfValid(builder, attachments.normalBuffer);
  // With msaa 4 and needResolve, each valid attachment gets a resolve texture; with msaa 1, or
  // without needResolve, the null handles returned mean that nothing is resolved.
  if (attachments.msaa == 1 || !attachments.needResolve) {
    ReadIfValid(builder, attachments.depthBuffer);
    return {};
  }
  return {CreateResolveTarget(graph, attachments.colorBuffer, "Resolved Camera Color"),
          CreateResolveTarget(graph, attachments.normalBuffer, "Resolved Camera Normal"),
          CreateResolveTarget(graph, attachments.depthBuffer, "Resolved Camera Depth")};
}

GeometryPassOutput Add(std::string_view name, RenderGraph& graph, TextureHandle colorBuffer, TextureHandle depthBuffer,
                       const LoadStoreInfo& clearInfo, RendererListHandle rendererList0,
                       RendererListHandle rendererList1) {
  auto builder = graph.AddGraphicsPass<Detail::SimpleForwardPassData>(name);
  builder.SetRenderFunc([](Detail::SimpleForwardPassData& data, GraphicsGraphContext& context) {
    ClearAttachments(context.cmd, data.lastColorBuffer);
    data.rendererLists.Draw(context.cmd);
  });
  // AttachmentsInfo takes colour, then depth, while GeometryPassOutput has depth last. The normal
  // buffer stays null, as do eight of the ten list slots.
  return Detail::Declare(builder, {colorBuffer, depthBuffer}, {}, clearInfo, {rendererList0, rendererList1});
}

TextureHandle Add(std::string_view name, RenderGraph& graph, TextureHandle colorBuffer, TextureHandle depthBuffer,
                  RendererListHandle rendererList0) {
  return Add(name, graph, colorBuffer, depthBuffer, LoadStoreInfo::noneClear, rendererList0, {}).colorBuffer;
}

}  // namespace ForwardPass
}  // namespace Tessaroc::Rendering
