/*
 * Draws cameras through the current pipeline and keeps that pipeline in step with the settings.
 * Frames and single cameras take the same path through Draw, which refuses to nest. One global
 * Loop holds the pipeline, the asset it came from and the cameras being drawn.
 */
#include "host/gfx/render_loop.h"

#include "base/scope_exit.h"
#include "host/gfx/device.h"
#include "host/gfx/render_context.h"
#include "host/gfx/render_settings.h"
#include "host/gfx/volume.h"
#include "host/scene/built_in_resources.h"
#include "host/system/console.h"

namespace Host::Graphics {
namespace {

struct Loop {
  Ref<PipelineAsset> asset;
  std::unique_ptr<RenderPipeline> pipeline;
  CameraList cameras;
  bool drawing = false;
};

void Draw(std::span<Camera* const> cameras) {
  Loop& loop = Tessaroc::Global<Loop>();
  // Must come before the assignment, as the running pipeline is still using `loop.cameras`.
  if (loop.drawing) throw Tessaroc::InvalidOperationError("the pipeline is drawing already");
  loop.cameras.assign(cameras.begin(), cameras.end());
  RenderPipeline* pipeline = CurrentPipeline();
  if (!pipeline || loop.cameras.empty()) return;

  loop.drawing = true;
  // Resets the flag on exceptions too; otherwise every later draw would be refused.
  const Tessaroc::ScopeExit done([&] { loop.drawing = false; });
  try {
    pipeline->Render(RenderContext::Get(), loop.cameras);
  } catch (...) {
    // Closes what the failed pipeline left open, so the next draw starts afresh.
    RenderContext::Get().Finish();
    throw;
  }
}

}  // namespace

RenderEvents& Events() { return Tessaroc::Global<RenderEvents>(); }

RenderPipeline* CurrentPipeline() {
  Loop& loop = Tessaroc::Global<Loop>();
  const Ref<PipelineAsset> asset = Settings().CurrentPipeline();
  // A change of asset waits while drawing, since replacing the pipeline would destroy it during
  // its own Render.
  if (!loop.drawing && (!asset || asset != loop.asset)) {
    loop.pipeline.reset();
    // Noted before creation, so a failed attempt is not repeated until the asset changes or
    // DestroyPipeline runs.
    loop.asset = asset;
    if (asset) Console::Guard([&] { loop.pipeline = asset->CreatePipeline(); });
  }
  return loop.pipeline.get();
}

void RenderCamera(Camera& camera) { Draw(std::array{&camera}); }

void RegisterTypes() {
  RegisterComponents<Camera, Light, Volume, MeshRenderer, Environment, ReflectionProbe>();
  RegisterDataAssets<Texture, Shader, ShaderVariants, Material, VolumeProfile, RenderSettingsAsset>();
}

void ApplyBuiltInSettings() {
  if (const auto asset = BuiltInResources::Load<RenderSettingsAsset>("RenderSettings")) Settings() = asset->settings;
}

void RenderFrame() {
  Console::Guard([] { Draw(Camera::AllEnabled()); });
  // Runs even when nothing was drawn, and the back buffer is presented either way.
  RenderContext::Get().Finish();
  Device& device = CurrentDevice();
  device.Present(device.Use(TextureView::BackBuffer()));
}

void DestroyPipeline() {
  Loop& loop = Tessaroc::Global<Loop>();
  loop.pipeline.reset();
  // Forgetting the asset makes the next CurrentPipeline call build a new pipeline.
  loop.asset = {};
}

}  // namespace Host::Graphics
