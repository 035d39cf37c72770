#pragma once

#include "render/data/environment_records.h"
#include "render/graph/render_graph.h"
#include "render/passes/load_store_info.h"

// A null handle in any of these records is passed over.
namespace Tessaroc::Rendering {

struct AttachmentsInfo {
  TextureHandle colorBuffer;
  TextureHandle depthBuffer;
  TextureHandle normalBuffer;
  int msaa = 1;
  bool needResolve = false;  ///< Multisampled attachments are resolved into new textures.
};

struct ShadowmapsInfo {
  TextureHandle mainlightShadowmap;
  bool mainlightShadowmapIsCascade = false;
  TextureHandle mainlightStaticShadowmap;
  TextureHandle additionallightShadowmap;
  bool softShadow = false;
};

/// What later passes read: the resolve targets where there are any, else the attachments.
struct GeometryPassOutput {
  TextureHandle colorBuffer;
  TextureHandle normalBuffer;
  TextureHandle depthBuffer;
};

/// Further inputs of a pass: Read declares them while it is recorded, and Use binds them before it draws.
template <class Data>
concept IAttachedData = requires(Data data, IRenderGraphPassBuilderReader& builder, SetupCommandBuffer& cmd) {
  data.Read(builder);
  data.Use(cmd);
};

struct EmptyAttachedData {
  void Read(IRenderGraphPassBuilderReader&) {}
  void Use(SetupCommandBuffer&) const {}
};

/// Drawn in this order.
struct RendererListCollection {
  using Lists = std::array<RendererListHandle, 10>;

  static RendererListCollection Create(PassBuilder& builder, const Lists& lists);
  void Draw(GraphicsCommandBuffer& cmd) const;

  Lists lists;
};

/// Draws renderer lists into a camera's attachments. It also runs, and clears, when all of them are empty.
namespace ForwardPass {

/// Draws a valid `lastColorBuffer` over the colour attachment.
void ClearAttachments(GraphicsCommandBuffer& cmd, TextureHandle lastColorBuffer);

namespace Detail {

/// What every form draws with.
struct SimpleForwardPassData {
  RendererListCollection rendererLists;
  TextureHandle lastColorBuffer;
};

struct LightingKeywords {
  /// Also declares the maps as read.
  static LightingKeywords Of(PassBuilder& builder, const ShadowmapsInfo& shadowmaps, TextureHandle normalBuffer);
  void Set(SetupCommandBuffer& cmd) const;

  bool hasNormalBuffer;
  bool hasMainLightShadow;
  bool mainLightShadowCascade;
  bool hasMainLightStaticShadow;
  bool hasAdditionalShadow;
  bool softShadow;
};

template <class AttachedData>
struct ComplexForwardPassData : SimpleForwardPassData {
  LightingKeywords keywords;
  AttachedData attachedData;
};

/// Declares the attachments as read, and returns their resolve targets, which are null when nothing is resolved.
GeometryPassOutput PrepareAttachments(RenderGraph& graph, PassBuilder& builder, const AttachmentsInfo& attachments);

template <class PassData>
GeometryPassOutput Declare(GraphicsRenderGraphBuilder<PassData>& builder, const AttachmentsInfo& attachments,
                           const GeometryPassOutput& resolved, const LoadStoreInfo& info,
                           const RendererListCollection::Lists& lists) {
  constexpr Host::Color kUpwardNormal(0.5f, 1, 0.5f, 1);
  builder.Data().rendererLists = RendererListCollection::Create(builder, lists);
  builder.Data().lastColorBuffer = info.lastColorBuffer;
  if (info.lastColorBuffer.IsValid()) builder.ReadTexture(info.lastColorBuffer);
  builder.AllowRendererListCulling(false);

  GeometryPassOutput output;
  if (attachments.colorBuffer.IsValid()) {
    output.colorBuffer = builder.SetColorAttachment(attachments.colorBuffer, 0, info.colorLoadAction, info.clearColor,
                                                    info.colorStoreAction, resolved.colorBuffer);
  }
  if (attachments.normalBuffer.IsValid()) {
    output.normalBuffer = builder.SetColorAttachment(attachments.normalBuffer, 1, info.normalLoadAction, kUpwardNormal,
                                                     info.normalStoreAction, resolved.normalBuffer);
  }
  if (attachments.depthBuffer.IsValid()) {
    output.depthBuffer = builder.SetDepthAttachment(attachments.depthBuffer, info.depthLoadAction,
                                                    info.depthStoreAction, resolved.depthBuffer);
  }
  return output;
}

}  // namespace Detail

/// The lit form. It sets the shadow and normal keywords, and leaves them set.
template <IEnvironmentInfo TEnvironmentInfo, IAttachedData AttachedData>
GeometryPassOutput Add(std::string_view name, RenderGraph& graph, const AttachmentsInfo& attachmentsInfo,
                       const LoadStoreInfo& clearInfo, const ShadowmapsInfo& shadowmapsInfo,
                       const TEnvironmentInfo& environmentInfo, const AttachedData& attachedData,
                       const RendererListCollection::Lists& rendererLists) {
  using PassData = Detail::ComplexForwardPassData<AttachedData>;
  auto builder = graph.AddGraphicsPass<PassData>(name);
  builder.Data().attachedData = attachedData;
  builder.Data().attachedData.Read(builder);
  builder.Data().keywords = Detail::LightingKeywords::Of(builder, shadowmapsInfo, attachmentsInfo.normalBuffer);
  environmentInfo.ReadInfo(builder);
  builder.SetRenderFunc([](PassData& data, GraphicsGraphContext& context) {
    ClearAttachments(context.cmd, data.lastColorBuffer);
    data.keywords.Set(context.cmd);
    data.attachedData.Use(context.cmd);
    data.rendererLists.Draw(context.cmd);
  });
  return Detail::Declare(builder, attachmentsInfo, Detail::PrepareAttachments(graph, builder, attachmentsInfo),
                         clearInfo, rendererLists);
}

template <IEnvironmentInfo TEnvironmentInfo>
GeometryPassOutput Add(std::string_view name, RenderGraph& graph, const AttachmentsInfo& attachmentsInfo,
                       const LoadStoreInfo& clearInfo, const ShadowmapsInfo& shadowmapsInfo,
                       const TEnvironmentInfo& environmentInfo, const RendererListCollection::Lists& rendererLists) {
  return Add(name, graph, attachmentsInfo, clearInfo, shadowmapsInfo, environmentInfo, EmptyAttachedData(),
             rendererLists);
}

/// Unlit: it sets no keywords.
GeometryPassOutput Add(std::string_view name, RenderGraph& graph, TextureHandle colorBuffer, TextureHandle depthBuffer,
                       const LoadStoreInfo& clearInfo, RendererListHandle rendererList0,
                       RendererListHandle rendererList1);

/// Unlit, over what the buffers hold. Returns the colour buffer.
TextureHandle Add(std::string_view name, RenderGraph& graph, TextureHandle colorBuffer, TextureHandle depthBuffer,
                  RendererListHandle rendererList0);

}  // namespace ForwardPass
}  // namespace Tessaroc::Rendering
