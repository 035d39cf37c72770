/*
 * Times a steady frame of a test scene against the bare commands behind its draws, once with
 * clusters and once without. SteadyFrame runs the whole renderer on each iteration. Replay renders
 * one frame on a recording device, has Record turn the draws into a command buffer, swaps in a
 * plain device and times only that buffer. The ratio therefore shows what the renderer costs
 * beyond its commands.
 */
#include "host/gfx/recording_device.h"
#include "render/renderers/scene_rig.h"
#include "support/compare.h"

namespace {

using Call = Host::RecordingDevice::Call;

/// A hundred objects and a dozen lights, with every option on.
struct Scene : Testing::SceneRig {
  explicit Scene(bool clusters) {
    TurnEverythingOn();
    data->useGPUPipeline = clusters;
    // The cubes fill a ten by ten grid, x from -5 to 4 and z from 6 to 15. Every fifth is glass,
    // twenty in all.
    for (int i = 0; i < 100; ++i) assets.AddCube("Cube", {i % 10 - 5, -2, 6 + i / 10}, i % 5 ? lit : glass);
    for (int i = 0; i < 10; ++i) AddLight(Host::LightType::Point, {i - 5, 0, 6 + i})->range = 3;
    AddUiCamera(false);
    app.StepFrames(3);
  }
};

Host::TextureView ViewOf(const Host::RecordingDevice::Target& target) {
  Host::TextureView view;
  view.texture = target.texture;
  view.mip = static_cast<int16_t>(target.mip);
  view.slice = static_cast<int16_t>(target.layer);
  return view;
}

Host::Targets TargetsOf(const Call& draw) {
  Host::Targets targets;
  for (const auto& color : draw.colors) targets.colors[targets.colorCount++].view = ViewOf(color);
  if (draw.depth) targets.depth.view = ViewOf(*draw.depth);
  return targets;
}

/// The least that gives the same draws: only the targets, values and keywords that differ from the draw before.
void Record(Host::CommandBuffer& cmd, const Call& before, const Call& draw, const Host::Material& material) {
  const Host::Targets was = TargetsOf(before);
  const Host::Targets targets = TargetsOf(draw);
  if (was.colors[0].view != targets.colors[0].view || was.depth.view != targets.depth.view) cmd.SetTargets(targets);
  draw.values.ForEach([&](Host::PropertyId id, const Host::ShaderValue& value) {
    const std::optional<Host::ShaderValue> old = before.values.Find(id);
    // The object matrix is left out because the draw call below takes it as an argument.
    if (id != "morva_ObjectToWorld" && !(old && std::ranges::equal(old->bytes, value.bytes))) cmd.SetGlobal(id, value);
  });
  // Both sides are walked to catch keywords that went off as well as on: from {A, B} to {B, C},
  // the first pass turns A off, the second turns C on, and B is left alone.
  for (const Call* side : {&before, &draw}) {
    for (const Host::Keyword keyword : side->keywords.All()) {
      if (before.keywords.Has(keyword) != draw.keywords.Has(keyword)) cmd.SetKeyword(keyword, side == &draw);
    }
  }
  cmd.DrawProcedural(draw.values.Find("morva_ObjectToWorld")->AsMatrix(), &material, 0, draw.topology,
                     draw.vertexCount);
}

Bench::Body SteadyFrame(bool clusters) {
  return [clusters](benchmark::State& state) {
    const Scene scene(clusters);
    // Declared after the scene, so it is destroyed first and the scene's teardown is not counted.
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) Host::Graphics::RenderFrame();
  };
}

Bench::Body Replay(bool clusters) {
  return [clusters](benchmark::State& state) {
    Scene scene(clusters);
    Host::CommandBuffer cmd;
    const Host::RecordingDevice& recorder = Host::RecordingDevice::Install();
    scene.app.Step();
    const Call nothing;
    // The first draw is compared with an empty call; after that the exchange hands over the
    // previous draw and moves on to this one.
    for (const Call* before = &nothing; const Call& draw : recorder.draws) {
      Record(cmd, *std::exchange(before, &draw), draw, *scene.lit);
    }
    Host::Graphics::SetDevice(std::make_unique<Host::Device>());
    for (auto _ : state) {
      Host::RenderContext::Get().Execute(cmd);
      Host::RenderContext::Get().Submit();
    }
  };
}

const bool kClusters = Bench::Compare("frame: clusters, against its commands", SteadyFrame(true), Replay(true));
const bool kForwardPlus = Bench::Compare("frame: forward+, against its commands", SteadyFrame(false), Replay(false));

}  // namespace
