/*
 * Binds, clears and resolves the attachments of a pass in one of two ways. A native pass gets its
 * clears and color resolves as part of the targets given to BeginNativePass. Otherwise clearing
 * loads are reduced to DontCare, the clears are recorded as commands or draws, and EndAttachments
 * copies the colors to their resolve targets. Passes merged into a chain bind nothing after the
 * first, but still clear what they ask for. Depth is resolved by a draw unless a native pass does
 * it in hardware.
 */
#include "render/graph/attachments.h"

namespace Tessaroc::Rendering {

using Host::LoadAction;
using Host::StoreAction;

namespace {

constexpr Host::PropertyId kClearColors[kMaxMRTCount] = {
    "_RenderGraph_ClearColor0", "_RenderGraph_ClearColor1", "_RenderGraph_ClearColor2", "_RenderGraph_ClearColor3",
    "_RenderGraph_ClearColor4", "_RenderGraph_ClearColor5", "_RenderGraph_ClearColor6", "_RenderGraph_ClearColor7"};

// The passes of the clear material. The last three are the first of eight, one for each attachment index.
constexpr int kClearDepthPass = 0;
constexpr int kClearOneColorPass = 1;
// The highest color index is added to the base: three colors with depth use 9 + 2 = 11, without
// depth 17 + 2 = 19.
constexpr int kClearColorsAndDepthPass = 9;
constexpr int kClearColorsPass = 17;

bool Clears(const auto& attachment) { return attachment.loadAction == LoadAction::Clear; }

bool IsNative(const RenderGraphPass& pass, const RenderGraphParameters& parameters) {
  return parameters.nativeRenderPass && !pass.DisablesNativeRenderPass();
}

// The load actions come from the pass itself, the store actions from the compiled info.
Host::Targets TargetsOf(const CompiledPassInfo& info) {
  const RenderGraphDepthAttachment& depth = info.pass->depthAttachment;
  Host::Targets targets;
  for (const RenderGraphColorAttachment& color : info.pass->Colors()) {
    const int i = targets.colorCount++;
    targets.colors[i] = {color.texture, color.loadAction, info.colorStoreActions[i], color.clearColor,
                         color.resolveTarget};
  }
  targets.depth = {depth.texture, depth.loadAction, info.depthStoreAction, {}, depth.resolveTarget};
  targets.clearDepth = depth.clearDepth;
  targets.clearStencil = depth.clearStencil;
  return targets;
}

/// For a resolve that is recorded afterwards, and so needs the samples.
void ResolveLater(Host::Attachment& attachment) {
  if (std::exchange(attachment.resolve, {})) attachment.store = StoreAction::Store;
}

void BindTargets(Host::CommandBuffer& cmd, const CompiledPassInfo& info) {
  Host::Targets targets = TargetsOf(info);
  const auto clearAndResolveLater = [](Host::Attachment& attachment) {
    // ClearWithCommand or ClearWithMaterial clears after the binding, so the old contents need not
    // be loaded.
    if (attachment.load == LoadAction::Clear) attachment.load = LoadAction::DontCare;
    ResolveLater(attachment);
  };
  std::for_each_n(targets.colors.begin(), targets.colorCount, clearAndResolveLater);
  clearAndResolveLater(targets.depth);
  cmd.SetTargets(targets);
}

void ClearWithCommand(Host::CommandBuffer& cmd, const RenderGraphPass& pass, bool color, bool ownDepthValues) {
  const RenderGraphDepthAttachment& depth = pass.depthAttachment;
  const int flags = (color ? Host::kClearColor : 0) | (Clears(depth) ? Host::kClearDepthStencil : 0);
  if (flags == 0) return;
  cmd.ClearTargets(static_cast<Host::ClearFlags>(flags), color ? pass.Colors()[0].clearColor : Host::Color(0),
                   ownDepthValues ? depth.clearDepth : 1, ownDepthValues ? depth.clearStencil : 0);
}

void ClearWithMaterial(Host::CommandBuffer& cmd, const RenderGraphPass& pass, const Host::Material* material,
                       bool commandsAllowed) {
  const auto colors = pass.Colors();
  const bool depth = Clears(pass.depthAttachment);
  // An empty list would satisfy all_of, hence the check for a color.
  const bool allColors = !colors.empty() && std::ranges::all_of(colors, [](const auto& each) { return Clears(each); });
  // One draw covers everything when all colors clear. A lone color without depth takes the loop
  // below instead.
  if (allColors && (depth || colors.size() > 1)) {
    for (size_t i = 0; i < colors.size(); ++i) cmd.SetGlobal(kClearColors[i], colors[i].clearColor);
    return cmd.DrawTriangle(material, (depth ? kClearColorsAndDepthPass : kClearColorsPass) + pass.colorBufferMaxIndex);
  }
  if (depth) commandsAllowed ? ClearWithCommand(cmd, pass, false, true) : cmd.DrawTriangle(material, kClearDepthPass);
  // Colors that keep their contents are passed over; if only index 2 clears, a single draw uses
  // pass 1 + 2 = 3.
  for (int i = 0; i <= pass.colorBufferMaxIndex; ++i) {
    if (!Clears(colors[i])) continue;
    cmd.SetGlobal(kClearColors[i], colors[i].clearColor);
    cmd.DrawTriangle(material, kClearOneColorPass + i);
  }
}

// Leaves the resolve target bound as the current depth target, so whatever is drawn next needs its
// own binding.
void ResolveDepth(Host::CommandBuffer& cmd, const RenderGraphDepthAttachment& depth, const Host::Material* material) {
  if (!depth.resolveTarget.IsValid()) return;
  SetupCommandBuffer setup(cmd, nullptr);
  BindDepthSource(setup, depth.texture,
                  RenderGraphResourceRegistry::Current().GetTextureDesc(depth.texture).msaaSamples);
  Host::Targets targets;
  targets.depth = {depth.resolveTarget, LoadAction::DontCare, StoreAction::Store};
  cmd.SetTargets(targets);
  cmd.DrawTriangle(material, 0);
}

}  // namespace

void BeginAttachments(Host::CommandBuffer& cmd, const CompiledPassInfo& info, const RenderGraphParameters& parameters) {
  const RenderGraphPass& pass = *info.pass;
  if (!pass.HasAttachments()) return;
  const bool native = IsNative(pass, parameters);
  if (native && info.beginPass) {
    Host::Targets targets = TargetsOf(info);
    // EndAttachments tests the same flag and then draws the resolve, so the two must agree; color
    // resolves stay with the native pass.
    if (!parameters.hardwareResolveDepth) ResolveLater(targets.depth);
    return cmd.BeginNativePass(targets);
  }
  if (info.beginPass) BindTargets(cmd, info);
  // A native pass arrives here only as a later member of a chain, while the pass is open, so its
  // depth too is cleared by a draw.
  if (native || pass.colorBufferMaxIndex > 0) return ClearWithMaterial(cmd, pass, parameters.rgClear, !native);
  const bool hasColor = pass.colorBufferMaxIndex == 0;
  ClearWithCommand(cmd, pass, hasColor && Clears(pass.Colors()[0]), hasColor || !info.beginPass);
}

void EndAttachments(Host::CommandBuffer& cmd, const CompiledPassInfo& info, const RenderGraphParameters& parameters) {
  const RenderGraphPass& pass = *info.pass;
  if (!info.endPass || !pass.HasAttachments()) return;
  if (IsNative(pass, parameters)) {
    // The pass has to be closed before ResolveDepth binds other targets.
    cmd.EndNativePass();
    if (parameters.hardwareResolveDepth) return;
  } else {
    for (const RenderGraphColorAttachment& color : pass.Colors()) {
      if (color.resolveTarget.IsValid()) cmd.Copy(color.texture, color.resolveTarget);
    }
  }
  ResolveDepth(cmd, pass.depthAttachment, parameters.rgDepthResolve);
}

void BindDepthSource(SetupCommandBuffer& cmd, Host::TextureView depth, int msaaSamples) {
  cmd.SetGlobalTexture(msaaSamples > 1 ? Host::PropertyId("_DepthBufferMS") : Host::PropertyId("_DepthBuffer"), depth,
                       Host::Surface::Depth);
  // All three are set each time, so a keyword from an earlier depth buffer does not linger; a
  // single sample turns all of them off.
  cmd.SetShaderKeyword("_DEPTH_MSAA_2", msaaSamples == 2);
  cmd.SetShaderKeyword("_DEPTH_MSAA_4", msaaSamples == 4);
  cmd.SetShaderKeyword("_DEPTH_MSAA_8", msaaSamples == 8);
}

}  // namespace Tessaroc::Rendering
