/*
 * Compares the renderer's light tiling and its culling with straightforward loops that do similar
 * work. The views build their scenes from a fixed random seed, so both sides of a comparison get
 * the same input. Each benchmark builds its view before the timed loop, and those that count
 * allocations first run once to warm up.
 */
#include <random>

#include "host/gfx/render_context.h"
#include "host/system/screen.h"
#include "render/lights/detail/forward_plus_jobs.h"
#include "support/compare.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::Vec3;
using Host::Vec4;

// The app is declared before the camera because members are built in that order, and the camera is
// placed in the running app. The constructor's body sets the screen size after both exist.
struct View {
  View() { Host::Screen::SetSize({2400, 1080}); }

  float Between(float low, float high) { return std::uniform_real_distribution(low, high)(random); }
  // Braces make the three calls run from left to right, so a seed gives the same point with any
  // compiler.
  Vec3 InCube() { return {Between(-1, 1), Between(-1, 1), Between(-1, 1)}; }

  Testing::TestApp app;
  Host::Ref<Host::Camera> camera = Testing::Place<Host::Camera>("Camera");
  std::mt19937 random{1};
};

/// 16 spot lights, 16 point lights and 32 decals in view.
struct LitView : View {
  LitView() {
    // The sideways spread grows with depth, to keep the places within a cone of view: at depth 10,
    // x lies within 12 and y within 5.5 of the axis.
    const auto somewhere = [this] { return (InCube() * Vec3(1.2f, 0.55f, 0) + Host::kForward) * Between(4, 60); };
    for (int i = 0; i < 32; ++i) {
      const Host::Mat4 place = Host::ComposeMatrix(somewhere(), Host::LookRotation(InCube()), Vec3(1));
      lights.push_back({.lightType = i < 16 ? Host::LightType::Spot : Host::LightType::Point,
                        .localToWorldMatrix = place,
                        .range = Between(2, 10),
                        .spotAngle = Between(20, 90)});
      // Each side is between 1 and 3 long. The sphere's radius is half the box's diagonal, so it
      // encloses the box at any rotation: a 2 by 2 by 2 box gets about 1.73.
      sizes.push_back(InCube() + 2.f);
      spheres.emplace_back(somewhere(), glm::length(sizes.back()) / 2);
    }
  }

  std::vector<VisibleLightInfo> lights;
  std::vector<Vec4> spheres;
  std::vector<Vec3> sizes;
};

Bench::Body ForwardPlusChain(bool runInline) {
  return [runInline](benchmark::State& state) {
    LitView view;
    Host::Jobs::SetInline(runInline);
    ForwardPlusPassData tables;
    const auto build = [&] {
      tables = Detail::ScheduleForwardPlusJobs(*view.camera, {2400, 1080}, view.lights, view.spheres, view.sizes);
      // Waits for the scheduled jobs, so that the time covers their work and not just the
      // scheduling.
      tables.cullingHandle.Complete();
    };
    // Runs once before counting, to leave out allocations that only the first build makes.
    build();
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) build();
  };
}

/// Each item's bounding sphere against each tile's frustum. It makes no depth bins.
void EachItemAgainstEachTile(benchmark::State& state) {
  LitView view;
  // 2400 / 64 is 37.5 and 1080 / 64 is 16.875, both rounded up so that the partial tiles at the
  // edges are covered.
  constexpr int kTile = 64, kColumns = 38, kRows = 17;
  std::vector<Vec4> items = view.spheres;
  // The 32 decals come first and the 32 lights after them, which makes 64 items, one for each bit
  // of a mask. A spot light counts as a full sphere of its range.
  for (const VisibleLightInfo& light : view.lights) items.emplace_back(Vec3(light.localToWorldMatrix[3]), light.range);
  const Host::Mat4 viewProjection = view.camera->Projection() * view.camera->WorldToCamera();
  std::vector<uint64_t> masks(kColumns * kRows);
  for (auto _ : state) {
    for (int tile = 0; tile < kColumns * kRows; ++tile) {
      const Host::Vec2 scale = Host::Vec2(2400, 1080) / float{kTile};
      // Together with the scale, this stretches one tile over the whole clip range. For column 0
      // the scale is 37.5 and the offset 36.5: the left edge at -1 stays at -1, and the right edge
      // at -1 + 2 / 37.5 goes to 1.
      const Host::Vec2 offset = scale - Host::Vec2(tile % kColumns, tile / kColumns) * 2.f - 1.f;
      const Host::Mat4 zoom = Host::ComposeMatrix({offset, 0}, Host::kNoRotation, {scale, 1});
      const Host::Frustum frustum = Host::Frustum::Of(zoom * viewProjection);
      masks[tile] = 0;
      for (int i = 0; i < 64; ++i) masks[tile] |= uint64_t{frustum.Touches(items[i], items[i].w)} << i;
    }
    benchmark::DoNotOptimize(masks);
  }
}

/// 10,000 cubes of 16 materials, of which about half are in view.
struct CrowdedView : View {
  CrowdedView() {
    std::vector<Host::Ref<Host::Material>> materials;
    while (materials.size() < 16)
      materials.push_back(assets.AddMaterial(std::to_string(materials.size()), R"([{"tag": "Lit"}])"));
    // Depth runs from -20 to 180, so some cubes lie behind the starting point of the view
    // direction and others beyond its sides.
    while (renderers.size() < 10'000) {
      renderers.push_back(
          assets.AddCube("Cube", InCube() * Vec3(150, 40, 100) + Vec3(0, 0, 80), materials[random() % 16]).Get());
    }
  }

  Testing::TestAssets assets;
  std::vector<const Host::MeshRenderer*> renderers;
};

void CullAndSort(benchmark::State& state) {
  CrowdedView view;
  Host::RenderContext& context = Host::RenderContext::Get();
  const auto frame = [&] {
    // The renderer list is given a pointer to these results, so they are kept by reference until
    // the frame is submitted.
    const Host::CullingResults& culling = context.Cull(*view.camera->GetCullingParameters());
    context.CreateRendererList({.culling = &culling, .passTags = {"Lit"}, .sorting = 87});
    context.Submit();
  };
  frame();
  const Bench::AllocationCounter allocations(state);
  for (auto _ : state) frame();
}

void PlainLoopAndSort(benchmark::State& state) {
  CrowdedView view;
  // Worked out once, as the camera does not move between passes.
  const Host::Frustum frustum = Host::Frustum::Of(view.camera->Projection() * view.camera->WorldToCamera());
  std::vector<std::pair<float, const Host::MeshRenderer*>> visible;
  for (auto _ : state) {
    // Keeps the capacity, so later passes need not allocate again.
    visible.clear();
    for (const Host::MeshRenderer* renderer : view.renderers) {
      const Host::Bounds bounds = renderer->mesh->LocalBounds().Transformed(renderer->Owner().LocalToWorld());
      // The distance is negated so that an ascending sort puts the farthest first: -50 comes
      // before -10. It is measured from the world's origin.
      if (frustum.Touches(bounds)) visible.emplace_back(-glm::length(bounds.center), renderer);
    }
    std::sort(visible.begin(), visible.end());
    benchmark::DoNotOptimize(visible);
  }
}

const bool kChain = Bench::Compare("forward+: 64 items, against each with each tile", ForwardPlusChain(false),
                                   &EachItemAgainstEachTile);
// The baseline is the same as above, so the two results together show what the worker threads
// gain.
const bool kInline =
    Bench::Compare("forward+: the same on one thread", ForwardPlusChain(true), &EachItemAgainstEachTile);
const bool kCull = Bench::Compare("culling: 10,000 renderers, against a plain loop", &CullAndSort, &PlainLoopAndSort);

}  // namespace
