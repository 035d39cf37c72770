/*
 * Fills a scene with cubes, lights and volumes and checks what the camera's culling lets through.
 * The draw tests cull, draw a renderer or shadow list, and read the names and passes of the draws
 * back from the recording device. Culling results are kept by the context until a submit, so a
 * test that moves an object has to submit before it culls again. The volume test needs no drawing
 * and reads blended values from the current stack.
 */
#include "host/gfx/recording_device.h"
#include "host/gfx/render_context.h"
#include "host/gfx/volume.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace {

using namespace Host;
using testing::ElementsAre;
using Testing::Place;

struct Culling : testing::Test {
  // The camera has to yield culling parameters, as the result is dereferenced unchecked.
  CullingResults& Cull() { return context.Cull(*camera->GetCullingParameters()); }

  std::vector<std::string> Drawn(const std::function<void()>& draw) {
    CommandBuffer cmd;
    cmd.SetTarget(TextureView::BackBuffer());
    context.Execute(cmd);
    // Cleared after the target is bound, so only the draws of `draw` are listed. A name is the
    // object followed by the pass, such as "near0".
    device.ClearRecords();
    draw();
    std::vector<std::string> names;
    for (const auto& call : device.draws) names.push_back(call.object + std::to_string(call.pass));
    return names;
  }

  Ref<Light> AddLight(std::string name, LightType type, Vec3 position, Vec3 direction = kForward) {
    const auto light = Place<Light>(std::move(name), position);
    light->type = type;
    light->Owner().SetRotation(LookRotation(direction));
    return light;
  }

  Testing::TestApp app;
  RecordingDevice& device = RecordingDevice::Install();
  RenderContext& context = RenderContext::Get();
  Testing::TestAssets assets;
  Ref<Camera> camera = Place<Camera>("Main Camera");
  // The tags give the pass numbers in the expected names: Color is 0, Depth 1 and ShadowCaster 2.
  Ref<Material> lit = assets.AddMaterial("Lit", R"([{"tag": "Color"}, {"tag": "Depth"}, {"tag": "ShadowCaster"}])");
};

TEST_F(Culling, ListsFilterSortAndOverride) {
  const auto late = lit->Copy();
  late->SetQueue(2400);
  // It is the closest cube, so sorting by distance alone would put it first; its later queue puts
  // it last.
  assets.AddCube("late", {0, 0, 2}, late.get());
  assets.AddCube("far", {0, 0, 50}, lit);
  assets.AddCube("near", {0, 0, 5}, lit)->renderingLayerMask = 2;
  assets.AddCube("behind", {0, 0, -5}, lit);
  assets.AddCube("aside", {20, 0, 5}, lit);
  assets.AddCube("off", {0, 0, 5}, lit)->SetEnabled(false);
  // Layer 3 is bit 8 of a mask, which the camera's mask of 1 leaves out.
  assets.AddCube("masked", {0, 0, 5}, lit)->Owner().SetLayer(3);
  camera->cullingMask = 1;

  const auto drawn = [&](RendererListDesc desc) {
    desc.culling = &Cull();
    return Drawn([&] { context.DrawRenderers(desc); });
  };
  EXPECT_THAT(drawn({.passTags = {"Color"}, .sorting = SortBy::kRenderQueue | SortBy::kQuantizedFrontToBack}),
              ElementsAre("near0", "far0", "late0"));
  // The queue range ends one short of 2400 and drops "late". For each object the passes follow the
  // order of the tags, so Depth, pass 1, comes before Color, pass 0.
  EXPECT_THAT(drawn({.passTags = {"Depth", "Color"}, .queues = {0, 2399}, .sorting = SortBy::kBackToFront}),
              ElementsAre("far1", "far0", "near1", "near0"));
  // Only "near" has bit 2 in its rendering layers, and the override draws it with pass 2 whatever
  // tag had matched.
  EXPECT_THAT(drawn({.passTags = {"Color"}, .renderingLayerMask = 2, .overrideMaterial = lit, .overridePass = 2}),
              ElementsAre("near2"));
  EXPECT_THAT(drawn({.passTags = {"Other"}}), ElementsAre());

  // Each draw carries its own object's values and no others.
  Drawn([&] {
    // Three cubes are drawn, then a plain triangle as draw 3, which must see none of their values
    // and an identity matrix.
    context.DrawRenderers({.culling = &Cull(), .passTags = {"Color"}, .perObjectData = PerObject::kLightData});
    CommandBuffer cmd;
    cmd.DrawTriangle(lit.Get(), 0);
    context.Execute(cmd);
  });
  ASSERT_EQ(device.draws.size(), 4u);
  EXPECT_TRUE(device.draws[0].values.Find("morva_LightData"));
  EXPECT_FALSE(device.draws[3].values.Find("morva_LightData") || device.draws[3].values.Find("morva_RenderingLayer"));
  EXPECT_EQ(device.draws[3].values.Find("morva_ObjectToWorld")->AsMatrix(), Mat4(1));
}

TEST_F(Culling, LightsComeByTypeAndOnlyWhenTheyReachTheView) {
  // A light behind the camera still counts if its range reaches the view: 5 units back does, 11
  // units back does not.
  AddLight("point", LightType::Point, {0, 0, -5});
  AddLight("spot", LightType::Spot, {0, 0, -5});
  // A directional light has no reach to test, so its position does not matter.
  AddLight("sun", LightType::Directional, {0, 0, -500});
  AddLight("area", LightType::Area, {0, 0, 5});
  AddLight("distant", LightType::Point, {0, 0, -11});
  AddLight("turned away", LightType::Spot, {0, 0, -5}, -kForward);
  std::vector<std::string> names;
  for (const VisibleLight& visible : Cull().Lights()) names.push_back(visible.light->Owner().Name());
  // The order is by type, not by creation: directional, then spot, then point.
  EXPECT_THAT(names, ElementsAre("sun", "spot", "point"));
}

TEST_F(Culling, ShadowsComeFromCastersOutsideTheViewToo) {
  AddLight("sun", LightType::Directional, {}, -kUp);
  // Without any caster there are no bounds at all, rather than empty ones.
  EXPECT_FALSE(Cull().ShadowCasterBounds(0));
  const auto above = assets.AddCube("above", {0, 100, 10}, lit);
  above->isStatic = true;
  assets.AddCube("seen", {0, 0, 10}, lit);
  assets.AddCube("behind", {0, 0, -10}, lit);
  assets.AddCube("glass", {0, 0, 10}, lit)->castShadows = false;
  const CullingResults& culling = Cull();
  // A unit cube reaches half a unit from its centre, so the one at (0, 100, 10) ends at (0.5,
  // 100.5, 10.5).
  EXPECT_EQ(culling.ShadowCasterBounds(0)->Max(), Vec3(0.5f, 100.5f, 10.5f));

  const auto drawn = [&](ShadowCasters casters, Vec4 sphere) {
    return Drawn([&] { context.DrawShadows({&culling, 0, casters, true, sphere}); });
  };
  EXPECT_THAT(drawn(ShadowCasters::All, {}), ElementsAre("above2", "seen2"));
  EXPECT_THAT(drawn(ShadowCasters::Static, {}), ElementsAre("above2"));
  // The sphere lies 5 units below "seen" and does not touch it, but the light shines straight
  // down, so the cube's shadow falls into it.
  EXPECT_THAT(drawn(ShadowCasters::Dynamic, {0, -5, 10, 1}), ElementsAre("seen2"));
  // Nothing stands above a sphere at z = 20, so no caster is left.
  EXPECT_THAT(drawn(ShadowCasters::All, {0, 0, 20, 1}), ElementsAre());

  // The next frame's culling results gather them anew.
  context.Submit();
  above->Owner().SetPosition({0, 50, 10});
  EXPECT_EQ(Cull().ShadowCasterBounds(0)->Max(), Vec3(0.5f, 50.5f, 10.5f));
}

struct Fog : VolumeComponent {
  // The default is 1 and the range 0 to 10, which limits the cave's 99 to 10.
  VolumeParameter<float> density{1, 0, 10};
  VolumeParameter<bool> thick;
  void Describe(VolumeParameters& parameters) override { parameters("density", density)("thick", thick); }
};

TEST_F(Culling, VolumesBlendByPriorityWeightDistanceAndLayer) {
  Tessaroc::TypeRegistry::Register<Fog, VolumeComponent>("Fog");
  const auto cave = Place<Volume>("Cave", {100, 0, 0});
  cave->profile = assets.Add<VolumeProfile>("A", R"({"components": [{"type": "Fog", "fields": {"density": 99}}]})");
  cave->priority = 1;
  cave->isGlobal = false;
  cave->blendDistance = 2;
  const auto world = Place<Volume>("World");
  world->profile = assets.Add<VolumeProfile>("B");
  world->profile->GetOrAdd<Fog>().density.Override(3);
  // A value set without an override takes no part in the blending, so `thick` stays false in the
  // stack.
  world->profile->GetOrAdd<Fog>().thick.SetValue(true);
  world->weight = 0.5f;

  const auto densityAt = [](float x, uint32_t mask) {
    VolumeStack::Current().Update({x, 0, 0}, mask);
    return VolumeStack::Current().GetComponent<Fog>().density.Value();
  };
  EXPECT_EQ(densityAt(100, 1), 10);
  // The world comes first, at half weight: 1 + (3 - 1) * 0.5 = 2. The point is 1 unit past the
  // cave's face, of a blend distance of 2, which gives the weight 1 - 1/4 = 0.75 and the density 2
  // + (10 - 2) * 0.75 = 8.
  EXPECT_EQ(densityAt(101.5f, 1), 8);
  EXPECT_EQ(densityAt(0, 1), 2);
  EXPECT_FALSE(VolumeStack::Current().GetComponent<Fog>().thick.Value());
  // No volume is on a layer of mask 2, so the default remains.
  EXPECT_EQ(densityAt(100, 2), 1);
}

}  // namespace
