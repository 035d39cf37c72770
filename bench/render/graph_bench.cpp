/*
 * Measures what the render graph costs for a chain of blit passes, each reading the texture that
 * the pass before it wrote. GraphChain records, executes, submits and ends one graph frame per
 * iteration. DirectChain issues blit commands by hand for 40 passes, with no graph. One pair
 * compares 400 passes with 40 to show how the cost grows, the other compares the graph with the
 * hand-written commands.
 */
#include "render/graph/render_graph.h"
#include "support/compare.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace {

using namespace Tessaroc::Rendering;

/// On the null device.
struct Setting {
  void Submit() {
    context.ExecuteAndClear(cmd);
    context.Submit();
  }

  Testing::TestApp app;
  Testing::TestAssets assets;
  Host::Ref<Host::Material> blit = assets.AddMaterial("Blit", "[{}]");
  Host::RenderContext& context = Host::RenderContext::Get();
  Host::CommandBuffer cmd;
};

Bench::Body GraphChain(int passes) {
  return [passes](benchmark::State& state) {
    Setting setting;
    RenderGraph graph("Bench");
    TextureDesc desc(1920, 1080);
    desc.name = "A link of the chain";
    desc.colorFormat = VerifiedGraphicsFormat::R8G8B8A8_UNorm;
    const auto frame = [&] {
      RenderGraphExecution execution = graph.RecordAndExecute({.rendererListCulling = true,
                                                               .scriptableRenderContext = &setting.context,
                                                               .commandBuffer = &setting.cmd,
                                                               .combineRenderPass = true});
      // The chain starts from the black texture. With 40 passes, 1 to 39 each write a new texture
      // and pass 40 writes the back buffer.
      TextureHandle last = graph.DefaultResources().blackTexture;
      for (int i = 1; i <= passes; ++i) {
        auto builder = graph.AddBlitPass("A pass of the chain");
        builder.SetSource(last);
        last = i < passes ? graph.CreateTexture(desc) : graph.ImportBackbuffer(Host::TextureView::BackBuffer());
        builder.SetColorDestination(last, true);
        builder.SetMaterial(setting.blit.Get(), 0);
        builder.SetSetupFunc([](EmptyPassData&, BlitGraphContext&) {});
      }
      // Disposing comes before Submit, which executes and clears the command buffer that the graph
      // was given.
      execution.Dispose();
      setting.Submit();
      graph.EndFrame();
    };
    // Three untimed frames come first, so that what only the early frames allocate stays out of
    // the count.
    for (int i = 0; i < 3; ++i) frame();
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) frame();
  };
}

void DirectChain(benchmark::State& state) {
  Setting setting;
  Host::CommandBuffer& cmd = setting.cmd;
  const Host::Texture textures[2]{Host::Texture({1920, 1080}), Host::Texture({1920, 1080})};
  const Host::Vec4 unchanged(1, 1, 0, 0);
  for (auto _ : state) {
    // This count has to match the GraphChain(40) that it is compared with.
    for (int i = 0; i < 40; ++i) {
      cmd.BeginSample(kReleaseSampler);
      // The two textures swap roles: even passes write the first and read the second, odd passes
      // the reverse.
      cmd.SetTarget(textures[i % 2], {});
      cmd.SetGlobal("_ScaleBias", unchanged);
      cmd.SetGlobal("_BlitScaleBias", unchanged);
      cmd.SetGlobal("_BlitScaleBiasRt", unchanged);
      cmd.SetGlobal("_BlitMipLevel", 0.f);
      cmd.SetGlobalTexture("_SourceTex", textures[1 - i % 2]);
      cmd.SetKeyword("_LINEAR_TO_SRGB_CONVERSION", false);
      cmd.DrawTriangle(setting.blit.Get(), 0);
      cmd.EndSample();
    }
    setting.Submit();
  }
}

// Ten times the passes, so a ratio near 10 means that the cost grows linearly.
const bool kScaling = Bench::Compare("graph: 400 passes, against 40", GraphChain(400), GraphChain(40));
const bool kOverhead = Bench::Compare("graph: 40 passes, against the same commands", GraphChain(40), &DirectChain);

}  // namespace
