/*
 * Checks how shadow maps are fitted, when they are redrawn and what shaders are told about them.
 * The first two tests call the fitting maths directly, with no frame; the others change the sun,
 * the camera or the quality settings, draw a frame, and look at the published shader values, the
 * keywords of a draw and the names of the passes that ran. Both kinds project world points with
 * the resulting matrix and ask whether they land in the map. The fixture's static wall and movable
 * crate tell the static map from the one drawn each frame.
 */
#include <random>

#include "render/renderers/frame_fixture.h"
#include "render/shadows/shadow_util.h"

namespace Testing {
namespace {

using Host::LightType;
using Host::Mat4;
using Host::Vec3;
using Host::Vec4;
using testing::ElementsAre;
using testing::IsEmpty;
using BoundType = ShadowBoundMarker::BoundType;

// Bits 0, 1 and 2 pick the signs of x, y and z, so 5 gives (1, -1, 1). Corners 0 to 3 are the near
// face and 4 to 7 the far one, which the cascade test uses through corner / 4.
Vec3 Corner(int index) { return {index & 1 ? 1 : -1, index & 2 ? 1 : -1, index & 4 ? 1 : -1}; }

/// From 0 in the middle of the map to 1 at its edge, on each axis.
Vec3 Reach(const Mat4& worldToShadow, Vec3 point) { return glm::abs(Project(worldToShadow, point) * 2.f - 1.f); }

// Depth counts as well as the two map axes, so a point before the near plane or past the far one
// is outside. The small excess allows for rounding.
bool IsInMap(const Mat4& worldToShadow, Vec3 point) {
  return glm::all(glm::lessThanEqual(Reach(worldToShadow, point), Vec3(1.0001f)));
}

struct Shadows : FrameFixture {
  Shadows() {
    wall->isStatic = true;
    assets.AddCube("Crate", {0, 0, 5}, lit);
    CameraData().SetMaxShadowDistance(20);
  }

  Vec3 Some(float scale) { return Vec3(unit(random), unit(random), unit(random)) * scale; }

  /// The static slices that the next frame draws.
  Names Redrawn() {
    Frame();
    return Ran("Static Cascade");
  }

  // GoogleTest builds a new fixture for each test, so each starts from this seed whatever ran
  // before it.
  std::mt19937 random{7};
  std::uniform_real_distribution<float> unit{-1, 1};
  Host::Ref<Host::MeshRenderer> wall = assets.AddCube("Wall", {2, 0, 4}, lit);
  Host::Ref<Host::Light> sun = AddLight(LightType::Directional);
  KeshAdditionalLightData& sunData = LightExtensions::GetKeshAdditionalLightData(*sun);
  // Refers into the renderer's own data, so a test's change to it holds from the next frame on.
  ShadowQualitySetting& quality = data->shadowQualitySetting;
};

// The divisors 2, 3, 5, 7 and 11 share no factor, so the options meet in ever new combinations:
// 2310 rounds would pass before one came back. Round 0 has them all at once, and round 1155 all
// but the automatic turn.
TEST_F(Shadows, RandomBoxesLandInsideTheirFitAndFillIt) {
  for (int i = 0; i < 2000; ++i) {
    ShadowUtil::CustomFit fit{Host::FromEuler(Some(180)), {{Some(20), glm::abs(Some(10)) + 0.1f}}, 0, i % 2 == 0};
    fit.volume.rotation = Host::FromEuler(Some(180));
    if (i % 5 == 0) fit.volume.type = BoundType::Sphere;
    // Some axes have no length in the light's view.
    if (i % 7 == 0) fit.volume.rotation = fit.lightRotation;
    if (i % 11 == 0) fit.volume.bounds.extents.y = 0;
    // Set before the matrices are made, since the direction of their depth follows it, as the last
    // check of the round shows.
    device.caps.reversedDepth = i % 3 == 0;

    const auto [view, projection] = ShadowUtil::AdjustShadowProjection(
        fit.lightRotation, fit.volume.bounds, fit.volume.rotation, fit.volume.type, fit.offset, fit.autoRotate);
    const Mat4 matrix = ShadowUtil::GetShadowTransform(projection, view);
    const Host::Bounds& box = fit.volume.bounds;
    float widest = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 point = box.center + fit.volume.rotation * (Corner(corner) * box.extents);
      ASSERT_TRUE(IsInMap(matrix, point)) << i;
      widest = std::max({widest, Reach(matrix, point).x, Reach(matrix, point).y});
    }
    // The map is square, so a box has to touch its edge on one axis only. A sphere around the box
    // may leave room at the corners and is held to the inside check alone.
    if (fit.volume.type == BoundType::Box) {
      ASSERT_GT(widest, 0.99f) << i;
    }
    // One unit from the centre along the light. With no offset it must stay in the middle of the
    // map, and its depth shows the direction: past 0.5 normally, short of it when depth is
    // reversed.
    const Vec3 behind = Project(matrix, box.center + fit.lightRotation * Host::kForward);
    ASSERT_LT(glm::distance(Host::Vec2(behind), Host::Vec2(0.5f)), 0.001f) << "the light's axis stays, " << i;
    ASSERT_EQ(behind.z < 0.5f, device.caps.reversedDepth) << i;
  }
}

TEST_F(Shadows, TheMapTurnsToSuitTheBox) {
  // The box's axes as the light sees them, and the turn about the line of sight that they should
  // give.
  struct Case {
    Host::Vec2 x, y, z;
    float degrees;
  };
  // A long shape turns by the angle of its long direction less 45: the plank lies at 0 and gives
  // -45, and the diagonal (5, 2) lies at 21.8 and gives -23.2. Compact shapes take the angle of
  // one side, so (-0.5, 1) gives 116.57. A box without size must give no turn.
  const Case cases[] = {
      {{10, 0}, {0, 1}, {0, 0}, -45},               // A plank lies on the diagonal.
      {{0, 2}, {1.9f, 0}, {0, 0}, 90},              // A square lies along its longer side,
      {{0, 3}, {-2, 0}, {0, 0}, 180},               // and an oblong along its shorter one.
      {{3, 0}, {2, 2}, {0, 0.5f}, -23.2f},          // A slanted one has its diagonal (5, 2) on the map's.
      {{1.5f, 0}, {0.6f, 1}, {-0.5f, 1}, 116.57f},  // A cube from its corner lies along its shortest side.
      {{0, 0}, {0, 0}, {0, 0}, 0},
  };
  for (const Case& each : cases) {
    const Host::Quat turn =
        ShadowUtil::GetViewRotatedQuaternion({each.x, 0, 0}, {each.y, 0, 0}, {each.z, 1, 0}, Mat4(1));
    const Host::Quat expected = Host::FromEuler({0, 0, each.degrees});
    // Compares where the turns take an axis, because a quaternion and its negative are the same
    // turn.
    EXPECT_LT(glm::distance(turn * Host::kRight, expected * Host::kRight), 0.001f) << each.degrees;
  }
}

TEST_F(Shadows, CascadesCoverTheViewAndMoveByWholeTexels) {
  quality.mainLightShadowCascadeCount = CascadeCount::_2;
  // A caster 300 units towards the sun, far outside the view, that must still fall within the
  // depth of both cascades.
  const Vec3 high = Vec3(0, 0, 4) - sun->Owner().Rotation() * Vec3(0, 0, 300);
  assets.AddCube("Cloud", high, lit);
  for (int i = 0; i < 20; ++i) {
    camera->Owner().SetPosition(Some(0.5f));
    camera->Owner().SetRotation(Host::FromEuler(Some(15)));
    camera->orthographic = i % 4 == 0;
    Frame();
    for (int cascade = 0; cascade < 2; ++cascade) {
      const Mat4 matrix = Published("_MainLightWorldToShadow").AsMatrix(cascade);
      const Vec4 sphere = Published(Tessaroc::Format("_CascadeShadowSplitSpheres{0}", cascade)).AsVector();
      for (int corner = 0; corner < 8; ++corner) {
        // Cascade 0 runs from the near plane to 5 and cascade 1 from 5 to the shadow distance of
        // 20. At a depth of 20 the perspective view is 20 * tan(30) = 11.5 high each way, and
        // twice that wide on the 256 by 128 screen.
        const float depth = std::array{camera->nearClip, 5.f, 20.f}[cascade + corner / 4];
        const float halfHeight = camera->orthographic ? 5 : depth * std::tan(glm::radians(30.f));
        const Vec3 local(Host::Vec2(Corner(corner)) * Host::Vec2(2, 1) * halfHeight, depth);
        const Vec3 point = Host::TransformPoint(camera->Owner().LocalToWorld(), local);
        EXPECT_TRUE(IsInMap(matrix, point) && glm::distance(point, Vec3(sphere)) <= sphere.w) << i;
      }
      EXPECT_TRUE(IsInMap(matrix, high)) << i;
      // A fixed world point has to sit at a whole number of texels wherever the camera goes.
      // Otherwise shadow edges would crawl as it moves.
      const Host::Vec2 texels = Host::Vec2(Project(matrix, Vec3(0))) * 1024.f;
      EXPECT_LT(glm::distance(texels, glm::round(texels)), 0.01f) << i;
    }
  }
  EXPECT_TRUE(DrawOf("Crate").keywords.Has("_MAIN_LIGHT_SHADOWS_CASCADE"));
  EXPECT_FALSE(DrawOf("Crate").keywords.Has("_MAIN_LIGHT_SHADOWS"));
}

// A narrow view puts the first cascade's sphere well short of the split, where the nearest surfaces must still be.
TEST_F(Shadows, AShadowedSurfaceJustBeforeANarrowCameraIsInTheFirstCascade) {
  quality.mainLightShadowCascadeCount = CascadeCount::_2;
  camera->fieldOfView = 20;
  // Within the narrow view: at a depth of 0.4 its half height is 0.4 * tan(10) = 0.07, more than
  // the 0.05 used here.
  const Vec3 step = Host::TransformPoint(camera->Owner().LocalToWorld(), {0.05f, -0.05f, 0.4f});
  assets.AddCube("Step", step, lit);
  Frame();
  const Mat4 matrix = Published("_MainLightWorldToShadow").AsMatrix(0);
  const Vec4 sphere = Published("_CascadeShadowSplitSpheres0").AsVector();
  EXPECT_TRUE(IsInMap(matrix, step));
  EXPECT_LE(glm::distance(step, Vec3(sphere)), sphere.w);
  EXPECT_TRUE(DrawOf("Step").keywords.Has("_MAIN_LIGHT_SHADOWS_CASCADE"));
}

TEST_F(Shadows, ACloseFitPublishesItsBiasAndFade) {
  sun->shadows = Host::LightShadows::Soft;
  sun->Owner().SetRotation(Host::FromEuler({90, 0, 0}));
  sunData.shadowProjection = ShadowProjection::CloseFit;
  sunData.AutoRotateShadowMap = false;
  asset->shadowNormalBias = 2;
  Frame();
  // Seen from straight above, wall and crate span x from -0.5 to 2.5, a width of 3, and the fit
  // adds a hair.
  const float texel = 3.001f / 1024;
  EXPECT_LT(glm::distance(Published("_ShadowBias").AsVector(), Vec4(-1.5f * texel, -3 * texel, 0, 0)), 1e-6f);
  EXPECT_LT(glm::distance(Published("_LightDirection").AsVector(), Vec4(0, 1, 0, 0)), 1e-6f);
  // Over the squared distance, the last two numbers make a fade of d * d / 40 - 9: it is 0 at 360
  // and reaches 1 at 400, the square of the shadow distance 20.
  EXPECT_LT(glm::distance(Published("_MainLightShadowParams").AsVector(), Vec4(1, 1, 1 / 40.f, -9)), 1e-4f);
  EXPECT_EQ(Published("_MainLightWorldToShadow").AsMatrix(4), Mat4(0));
  EXPECT_TRUE(DrawOf("Crate").keywords.Has("_SHADOWS_SOFT"));
}

TEST_F(Shadows, ALightThatShadowsNothingSwitchesTheKeywordsOff) {
  sun->shadows = Host::LightShadows::Soft;
  sunData.StaticShadowEnabled = true;
  // No strength, then no distance: either one alone has to switch everything off.
  for (const auto& [strength, distance] : {std::pair(0.f, 20.f), std::pair(1.f, 0.f)}) {
    sun->shadowStrength = strength;
    CameraData().SetMaxShadowDistance(distance);
    Frame();
    for (const std::string keyword : {"_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_STATIC_SHADOWS", "_SHADOWS_SOFT"}) {
      EXPECT_FALSE(DrawOf("Crate").keywords.Has(keyword)) << keyword;
    }
  }
}

TEST_F(Shadows, EachUpdateModeRedrawsTheStaticMapWhenItShould) {
  using enum StaticShadowUpdateMode;
  sunData.StaticShadowEnabled = true;
  // A mark for each frame that draws: the first, a quiet one, after enabling, after a request, at a new size.
  for (const auto& [mode, expected] : {std::pair(OnBaked, "....."), std::pair(OnEnable, "x.xxx"),
                                       std::pair(OnDemand, "x..xx"), std::pair(EveryFrame, "xxxxx")}) {
    sunData.StaticShadowUpdateMode = mode;
    // The mode before ended at 256, so the size is put back for the last step to be a change
    // again.
    quality.mainLightStaticShadowmapResolution = ShadowResolution::_512;
    std::string drawn;
    const auto frame = [&, isBaked = mode == OnBaked] {
      // Redrawn draws the frame, so it has to come before the two checks, which look at that
      // frame's draws and passes.
      drawn += Redrawn().empty() ? '.' : 'x';
      EXPECT_EQ(DrawOf("Crate").keywords.Has("_MAIN_LIGHT_STATIC_SHADOWS"), !isBaked);
      EXPECT_EQ(Ran("Static MainLight").empty(), isBaked);
    };
    frame();
    frame();
    sunData.SetEnabled(false);
    sunData.SetEnabled(true);
    frame();
    sunData.RequestStaticShadowmapUpdate();
    frame();
    quality.mainLightStaticShadowmapResolution = ShadowResolution::_256;
    frame();
    EXPECT_EQ(drawn, expected);
  }
  // Each caster is in one map only: the static wall is not drawn again into the map of moving
  // objects.
  EXPECT_THAT(DrawnInto("Light Static Shadowmap"), ElementsAre("Wall"));
  EXPECT_THAT(DrawnInto("Shadowmap"), ElementsAre("Crate"));
}

TEST_F(Shadows, AKeptStaticSliceIsSampledAsItWasDrawn) {
  sunData.StaticShadowEnabled = true;
  quality.mainLightStaticShadowmapCascadeCount = CascadeCount::_2;
  const auto matrices = [] {
    const Host::ShaderValue all = Published("_StaticMainLightWorldToShadow");
    return std::array{all.AsMatrix(0), all.AsMatrix(1)};
  };
  EXPECT_THAT(Redrawn(), ElementsAre("Static Cascade 0", "Static Cascade 1"));
  const auto before = matrices();

  // The camera's move would change a new fit, but the slice is kept, so the matrices must stay
  // those it was drawn with. A request for slice 1 then renews that one alone.
  camera->Owner().SetPosition({1, 1, 0});
  EXPECT_THAT(Redrawn(), IsEmpty());
  EXPECT_EQ(matrices(), before);

  sunData.RequestStaticShadowmapUpdate(1);
  EXPECT_THAT(Redrawn(), ElementsAre("Static Cascade 1"));
  EXPECT_THAT(matrices(), ElementsAre(before[0], testing::Ne(before[1])));
}

TEST_F(Shadows, AMarkerFitsItsOwnStaticCascade) {
  sunData.StaticShadowEnabled = true;
  sunData.StaticShadowProjection = ShadowProjection::CustomBoundFit;
  sunData.StaticCustomShadowBounds[0] = Place<ShadowBoundMarker>("Marker", {2, 0, 4});
  Frame();
  // A lone cascade keeps the marker's centre but gets a radius of 1000, published squared as 1e6.
  // With two, the first has the true squared radius, 3 * 0.5 * 0.5 = 0.75 for a unit box, and the
  // second reaches past the shadow distance.
  EXPECT_EQ(Published("_StaticCascadeShadowSplitSpheres0").AsVector(), Vec4(2, 0, 4, 1000));
  EXPECT_EQ(Published("_StaticCascadeShadowSplitSphereRadii").AsVector(), Vec4(1e6f, 0, 0, 0));

  quality.mainLightStaticShadowmapCascadeCount = CascadeCount::_2;
  Frame();
  EXPECT_NEAR(Published("_StaticCascadeShadowSplitSphereRadii").AsVector().x, 0.75f, 1e-5f);
  EXPECT_GT(Published("_StaticCascadeShadowSplitSpheres1").AsVector().w, 20);
}

TEST_F(Shadows, OnlyTheAdditionalLightsThatShadowSomethingTakeASlice) {
  AddLight(LightType::Spot, {0, 3, 5})->shadows = Host::LightShadows::None;
  AddLight(LightType::Spot, {0, 3, 5})->shadowStrength = 0.5f;
  // Reaches down to y = -1 at z = 18, where there is nothing to cast a shadow.
  AddLight(LightType::Spot, {0, 3, 18})->range = 4;
  AddLight(LightType::Spot, {2, 3, 4});
  AddLight(LightType::Point, {0, 2, 5});
  Frame();
  EXPECT_THAT(Ran("Light"), ElementsAre("Light 0", "Light 1"));
  const Vec4 none(0, 0, 0, -1);
  // One entry for each additional light in the order they were added, the sun left out. The third
  // number is the slice, so light 3 has slice 1, yet its matrix below is found at 3.
  for (int i = 0; const Vec4 expected : {none, Vec4(0.5f, 0, 0, 0), none, Vec4(1, 0, 1, 0), none}) {
    EXPECT_EQ(Published("_AdditionalShadowParams").AsVector(i++), expected);
  }
  const Mat4 matrix = Published("_AdditionalLightsWorldToShadow").AsMatrix(3);
  EXPECT_TRUE(IsInMap(matrix, {2, 0, 4}));
  EXPECT_FALSE(IsInMap(matrix, {0, 0, 5}));

  device.caps.textureArrays = false;
  Frame();
  EXPECT_FALSE(DrawOf("Crate").keywords.Has("_ADDITIONAL_LIGHT_SHADOWS"));
}

}  // namespace
}  // namespace Testing
