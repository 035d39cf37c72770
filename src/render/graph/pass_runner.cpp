/*
 * Turns one compiled pass into commands. Run creates the resources on the pass's create list,
 * binds attachments, records the pass's function and releases the resources on its release list.
 * RecordAndSubmit puts the fence work around the function, and CallFunction chooses by pass type
 * which command buffer wrapper the function gets. Submit hands the gathered commands to the render
 * context, so where it is called fixes the order in which work arrives there.
 */
#include "render/graph/pass_runner.h"

#include "base/scope_exit.h"
#include "host/gfx/device_caps.h"
#include "render/graph/attachments.h"

namespace Tessaroc::Rendering {

void PassRunner::Run(CompiledPassInfo& info) const {
  Host::CommandBuffer& cmd = *parameters.commandBuffer;
  cmd.BeginSample(kReleaseSampler);
  const ScopeExit endSample([&cmd] { cmd.EndSample(); });
  for (const RenderGraphResourceType type : kResourceTypes) {
    for (const int slot : info.resourceCreateList[type]) resources.CreatePooled(type, slot, cmd);
  }
  Submit(cmd);
  BeginAttachments(cmd, info, parameters);
  // An async pass submits its own buffer inside RecordAndSubmit. What cmd holds has to be handed
  // over before that, or the creations and attachment setup would reach the context after the work
  // that needs them.
  Submit(cmd);

  if (info.pass->enableAsyncCompute) {
    const Host::PooledCommandBuffer own(info.pass->name);
    own->asyncCompute = true;
    RecordAndSubmit(info, *own);
  } else {
    RecordAndSubmit(info, cmd);
  }

  EndAttachments(cmd, info, parameters);
  pool.EndPass();
  for (const RenderGraphResourceType type : kResourceTypes) {
    for (const int slot : info.resourceReleaseList[type]) resources.ReleasePooled(type, slot, cmd);
  }
}

void PassRunner::Submit(Host::CommandBuffer& cmd) const {
  if (parameters.scriptableRenderContext) parameters.scriptableRenderContext->ExecuteAndClear(cmd);
}

void PassRunner::RecordAndSubmit(CompiledPassInfo& info, Host::CommandBuffer& cmd) const {
  // A negative index means there is nothing to wait for. Otherwise that pass must have run
  // already, as its fence is made at the end of its own recording.
  if (info.syncToPassIndex >= 0) cmd.WaitForFence(graph.Pass(info.syncToPassIndex).fence);
  CallFunction(*info.pass, cmd);
  info.executed = true;
  // Made after the function's commands, so that a waiting pass waits for them all, and before
  // Submit, so that it goes out with them.
  if (info.needGraphicsFence) info.fence = cmd.CreateFence();
  Submit(cmd);
}

template <class CommandBuffer>
void PassRunner::Call(const RenderGraphPass& pass, CommandBuffer&& cmd) const {
  PassContext<std::remove_reference_t<CommandBuffer>> context{cmd, pool, defaults};
  pass.invoke(pass, &context);
}

void PassRunner::CallFunction(const RenderGraphPass& pass, Host::CommandBuffer& cmd) const {
  Host::RenderContext* renderContext = parameters.scriptableRenderContext;
  switch (pass.type) {
    case PassType::Setup:
      return Call(pass, SetupCommandBuffer(cmd, renderContext));
    case PassType::BufferSetup:
      return Call(pass, BufferSetupCommandBuffer(cmd, renderContext));
    case PassType::Graphics:
      return Call(pass, GraphicsCommandBuffer(cmd, renderContext, lists));
    case PassType::Blit:
      return RunBlit(pass, cmd);
    case PassType::Compute: {
      ComputeCommandBuffer compute(cmd, renderContext, *pass.compute.computeShader);
      // The function runs first because it is given the wrapper whose ThreadGroups() the dispatch
      // then reads.
      Call(pass, compute);
      return cmd.Dispatch(*pass.compute.computeShader, pass.compute.kernelIndex, compute.ThreadGroups());
    }
    case PassType::Profiler:
      if (pass.profiler.isBegin) {
        cmd.BeginSample(pass.profiler.sampler);
      } else {
        cmd.EndSample();
      }
      [[fallthrough]];
    case PassType::Legacy: {
      RenderGraphContext context{{cmd, pool, defaults}, renderContext};
      return pass.invoke(pass, &context);
    }
  }
}

void PassRunner::RunBlit(const RenderGraphPass& pass, Host::CommandBuffer& cmd) const {
  const BlitSettings& settings = pass.blit;
  // The index is tested before Colors()[0] is read, since a pass may have no color attachment.
  // Both uses below also need one of the two flags, so leaving out the lookup when neither is set
  // changes nothing.
  const bool toScreen = (settings.flip || settings.requireSrgbConversion) && pass.colorBufferMaxIndex >= 0 &&
                        pass.Colors()[0].texture.View().texture == Host::TextureView::BackBuffer().texture;
  constexpr Host::Vec4 kUnchanged(1, 1, 0, 0);
  // With the scale in xy and the bias in zw, the flip maps v to 1 - v: 0.25 becomes 0.75. A flip
  // asked for on another target than the back buffer leaves the coordinates as they are.
  const Host::Vec4 scaleBias = settings.flip && toScreen ? Host::Vec4(1, -1, 0, 1) : kUnchanged;

  BlitCommandBuffer blit(cmd, parameters.scriptableRenderContext);
  blit.SetMaterial(settings.material.Get(), settings.pass);
  blit.SetGlobalVector("_ScaleBias", scaleBias);
  blit.SetGlobalVector("_BlitScaleBias", scaleBias);
  blit.SetGlobalVector("_BlitScaleBiasRt", kUnchanged);
  blit.SetGlobalFloat("_BlitMipLevel", 0);
  if (settings.source.IsValid()) blit.SetGlobalTexture("_SourceTex", settings.source, settings.sourceSubElement);
  blit.SetShaderKeyword("_LINEAR_TO_SRGB_CONVERSION",
                        settings.requireSrgbConversion && toScreen && Host::Graphics::Caps().needsSrgbBlit);
  if (settings.viewport) blit.SetViewport(*settings.viewport);

  Call(pass, blit);
  // Drawn after the function has run, with the wrapper's current material, pass and property
  // block, so changes the function makes to them take effect.
  cmd.DrawProcedural(Host::Mat4(1), blit.curMaterial, blit.curPass, settings.meshTopology, settings.vertexCount,
                     settings.instanceCount, blit.curPropertyBlock);
}

}  // namespace Tessaroc::Rendering
