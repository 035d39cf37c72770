/*
 * Covers three pieces of water and capture rendering, each with as little around it as it needs.
 * The ocean grid is checked by arithmetic alone, by sending rays from a camera through the screen
 * and comparing where they meet the water with where the grid puts its vertices. The capture
 * renderer draws a whole frame in place of the scene renderer, and the effects pass runs in a bare
 * graph with one reader.
 */
#include "render/graph/graph_fixture.h"
#include "render/renderers/frame_fixture.h"
#include "render/renderers/scene_data_capture_renderer.h"
#include "render/water/ocean_project_grid_pass.h"
#include "render/water/water_fx_pass.h"

namespace Testing {
namespace {

using Host::Vec3;
using Host::Vec4;
using testing::ElementsAre;

struct OceanView {
  std::string name;
  float height;  ///< Above the level.
  Vec3 angles;
};

// GoogleTest finds this by its argument's type, and the suite below names its tests with it, so
// each view's name must be unique and made of letters, digits or underscores.
void PrintTo(const OceanView& view, std::ostream* out) { *out << view.name; }

const OceanView kOceanViews[] = {
    {"FromAbove", 40, {30, 70, 0}},       {"AlongTheHorizon", 3, {0, -120, 0}},
    {"Rolled", 10, {15, 200, 35}},        {"StraightDown", 30, {90, 0, 0}},
    {"FromUnderWater", -4, {-25, 40, 0}}, {"StraightUpFromUnderWater", -30, {-90, 0, 0}},
};

struct OceanGrid : testing::TestWithParam<OceanView> {
  TestApp app;
};

TEST_P(OceanGrid, LiesOnTheWaterAndCoversEveryRayThatHitsIt) {
  constexpr float kLevel = 12;
  const auto camera = Place<Host::Camera>("Camera", {7, kLevel + GetParam().height, -3});
  camera->Owner().SetRotation(Host::FromEuler(GetParam().angles));
  const auto grid = OceanProjectGridPass::UpdateProjection({camera, true, false, kLevel, 5, 20});

  // The matrix holds a corner in each row, while glm indexes columns. The corners are homogeneous
  // and need the division by w.
  const Host::Mat4 corners = glm::transpose(grid.interpolation);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(corners[i].y / corners[i].w, kLevel, 0.001f);

  const Host::Mat4 clipToWorld = glm::inverse(camera->Projection() * camera->WorldToCamera());
  int hits = 0;
  for (int i = 0; i < 21 * 21; ++i) {
    // Steps of 0.1 from -1 to 1 on both axes; i = 220 is the middle of the screen.
    const Host::Vec2 screen = Host::Vec2(i % 21, i / 21) / 10.f - 1.f;
    const Vec3 near = Project(clipToWorld, {screen, -1});
    const Vec3 far = Project(clipToWorld, {screen, 1});
    const float along = (kLevel - near.y) / (far.y - near.y);
    // Written as a negation so that NaN, from a level ray lying in the water, is skipped too.
    if (!(along >= 0 && along <= 1)) continue;
    ++hits;
    const Vec3 hit = glm::mix(near, far, along);
    const Vec3 cell = Project(grid.projectorVP, hit);
    ASSERT_NEAR(cell.x, 0.5f, 0.501f) << i;
    ASSERT_NEAR(cell.y, 0.5f, 0.501f) << i;
    // The corners go round the grid, so 3 to 2 is the edge opposite 0 to 1. Blending comes before
    // the division by w, which keeps the perspective right. The tolerance below grows with
    // distance: 0.1 at 100 units.
    const Vec4 vertex =
        glm::mix(glm::mix(corners[0], corners[1], cell.x), glm::mix(corners[3], corners[2], cell.x), cell.y);
    ASSERT_LT(glm::distance(Vec3(vertex) / vertex.w, hit), 0.001f * glm::distance(near, hit)) << i;
  }
  // Keeps a view from passing because its rays all missed the water.
  EXPECT_GT(hits, 100);
}

INSTANTIATE_TEST_SUITE_P(, OceanGrid, testing::ValuesIn(kOceanViews), testing::PrintToStringParamName());

struct CaptureData final : KeshScriptableRendererData {
  std::unique_ptr<KeshScriptableRenderer> Create() override { return std::make_unique<SceneDataCaptureRenderer>(); }
};

struct SceneCapture : FrameFixture {
  CaptureData capture;
};

TEST_F(SceneCapture, DrawsOpaqueObjectsIntoTheTargetWithoutShadows) {
  asset->rendererDataList[0] = &capture;
  Host::Texture target({.width = 64, .height = 64, .depthBits = 24}, "Target");
  camera->target = &target;
  assets.AddCube("Crate", {0, 0, 5}, lit);
  assets.AddCube("Pane", {1, 0, 4}, glass);
  // Both lights have hard shadows, so a shadow pass would show up in the list of passes if the
  // renderer added one.
  AddLight(Host::LightType::Directional);
  AddLight(Host::LightType::Spot, {0, 3, 5});
  Frame();
  EXPECT_THAT(ran, ElementsAre("Set Shader Time Values", "Camera Setup", "Forward Opaque", "Native Array Dispose"));
  EXPECT_THAT(DrawnInto("Target"), ElementsAre("Crate"));
}

using WaterEffects = GraphFixture;

TEST_F(WaterEffects, DrawTheirOwnObjectsOrLeaveAPlaceholder) {
  const auto camera = Place<Host::Camera>("Camera");
  assets.AddCube("Foam", {0, 0, 5}, assets.AddMaterial("Foam", R"([{"tag": "WaterFX"}])"));
  assets.AddCube("Crate", {0, 0, 5}, assets.AddMaterial("Lit", R"([{"tag": "KeshForward"}])"));
  for (const bool enabled : {true, false}) {
    Frame([&] {
      const TextureHandle effects =
          WaterFXPass::Add(graph, context.Cull(*camera->GetCullingParameters()), enabled, 96, 48);
      // Gives the effects texture a reader in both rounds, so the handle must be usable even when
      // the effects are off. Declaring the read is enough; the pass itself does nothing.
      auto reader = graph.AddSetupPass<int>("Reader");
      reader.ReadTexture(effects);
      reader.SetSetupFunc([](int&, SetupGraphContext&) {});
    });
    EXPECT_THAT(ran, ElementsAre("Water FX", "Reader"));
    EXPECT_THAT(device.problems, testing::IsEmpty());
    ASSERT_EQ(device.draws.size(), enabled ? 1u : 0u);
    if (!enabled) continue;
    EXPECT_EQ(device.draws[0].object, "Foam");
    EXPECT_EQ(device.draws[0].colors[0].spec.width, 96);
  }
}

}  // namespace
}  // namespace Testing
