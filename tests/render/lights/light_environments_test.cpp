/*
 * Checks how visible lights, decals and reflection probes turn into shader globals, buffers and
 * compute dispatches. Objects are placed in front of a camera and culled; then a test either calls
 * LightUtil directly or stores a callback in stub->record, which builds the environment while
 * Frame runs the pipeline. Results are read back from the recording device and from the globals
 * and keywords that the frame left in the context. Many expected numbers follow from the 1920 by
 * 1080 screen and from the order in which the lights were placed.
 */
#include <bit>

#include "host/gfx/render_settings.h"
#include "host/system/screen.h"
#include "render/decals/decal_projector.h"
#include "render/lights/cluster_environment.h"
#include "render/lights/common_light_environment.h"
#include "render/lights/forward_environment.h"
#include "render/lights/light_util.h"
#include "render/lights/reflection_probe_manager.h"
#include "render/pipeline/pipeline_fixture.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::LightType;
using Host::Ref;
using Host::Vec4;
using testing::ElementsAre;
using testing::IsEmpty;

struct Lights : Testing::PipelineFixture {
  // The grid sizes expected below follow from this screen: 32 clusters of 60 pixels span 1920, and
  // 16 of 67.5 pixels span 1080.
  Lights() { Host::Screen::SetSize({1920, 1080}); }
  // Runs before the fixture's members are destroyed, so app and device still hold what the test
  // caused. A test that provokes a console entry on purpose has to clear it itself.
  void TearDown() override {
    EXPECT_THAT(device.problems, IsEmpty());
    EXPECT_THAT(app.Entries(), IsEmpty());
  }

  // Places count lights on the same spot by calling itself for the rest. The light is placed
  // before the recursion, so the returned one is the earliest of the batch and comes first in the
  // visible list.
  Ref<Host::Light> Add(LightType type, int count = 1) {
    const auto light = Testing::Place<Host::Light>("Light", {0, 0, 10});
    light->type = type;
    if (count > 1) Add(type, count - 1);
    return light;
  }

  // Culls afresh on each call, so a change to a light or to its layer shows in the next result.
  Host::CullingResults& Cull() { return context.Cull(*camera->GetCullingParameters()); }
  // The 1 is a layer mask that admits layer 0 alone. The 7 comes back as the shadow bias of a
  // light that keeps the pipeline's settings, which PerLightDataShapesTheRecord relies on.
  LightUtil::LightSplit Split() { return LightUtil::SplitLights(Cull().Lights(), 1, 7, 8); }

  /// A frame with an environment, and a pass that reads it.
  void FrameWith(auto add, auto cullParameters) {
    // The callback copies add and cullParameters, because it outlives this call: it stays in the
    // stub, and a later Frame would run it again. Culling happens inside it, so it sees the scene
    // as it is in that frame.
    stub->record = [=, this](RenderGraph& graph, const SetupRenderGraphParameters& p) {
      Host::CullingResults& culling = Cull();
      const LightUtil::LightSplit split = LightUtil::SplitLights(culling.Lights(), 1, 0, 0);
      const IEnvironmentInfo auto info =
          add(graph, p.camera, culling,
              {split.mainLight, split.additionalLights, split.mixedLightingMode, p.renderWidth, p.renderHeight},
              cullParameters, {true, RenderImportance::NotImportant, 128});
      auto builder = graph.AddSetupPass("Lit");
      info.ReadInfo(builder);
      builder.SetSetupFunc([](auto&, auto&) {});
      return ScriptableRendererOutput();
    };
    Frame();
  }
  void ClusterFrame() { FrameWith(&ClusterEnvironment::Add, ClusterCullParameters{256, 1}); }
  void ForwardFrame() { FrameWith(&ForwardEnvironment::Add, ForwardCullParameters()); }

  bool Enabled(Host::Keyword keyword) { return context.Keywords().Has(keyword); }
  // The id must name a global that was published as a buffer; the bytes are those the device holds
  // after the last frame.
  Tessaroc::ByteView BytesOf(Host::PropertyId id) { return device.ContentOf(Published(id).AsBuffer()); }

  Ref<Host::Camera> camera = Testing::Place<Host::Camera>("Camera");
};

TEST_F(Lights, TheMainLightIsTheSunOrTheBrightestInsideTheMask) {
  // A light of intensity 0 cannot be the main light, yet it keeps index 0 in the visible list.
  // That is why the lamp, placed fourth, is expected at index 3.
  const auto dark = Add(LightType::Directional);
  dark->intensity = 0;
  EXPECT_FALSE(Split().mainLight);

  const auto first = Add(LightType::Directional), twin = Add(LightType::Directional), lamp = Add(LightType::Point);
  // Of the four lights this one alone gets shadows and mixed baking, so the Subtractive mode
  // expected from the split can come from no other, even though it is not the main light.
  twin->shadows = Host::LightShadows::Hard;
  twin->baking = {true, Host::BakeType::Mixed, Host::MixedBakeMode::Subtractive, 2};
  // The sun setting wins in SplitLights even for a point light. GetMainLightIndex gives 1 for the
  // same scene, the earlier of two equally bright directional lights.
  Testing::Place<Host::Environment>("Sky")->settings.sun = lamp;
  EXPECT_EQ(Split().mainLight->index, 3);
  EXPECT_EQ(LightUtil::GetMainLightIndex(Cull(), 1), 1);

  // Layer 1 is bit 1 and the mask is 1, so the lamp drops out of both results. What remains is the
  // first light as the main one, with the dark light and the twin as additional ones.
  lamp->Owner().SetLayer(1);
  const LightUtil::LightSplit split = Split();
  EXPECT_EQ(split.mainLightData, first->Owner().GetComponent<KeshAdditionalLightData>().Get());
  EXPECT_EQ(split.mixedLightingMode, MixedLightingMode::Subtractive);
  ASSERT_EQ(split.additionalLights.size(), 2u);
  // Entry 1 is the twin: its occlusion channel 2 selects the third component, and its w of 0 in
  // the position marks a direction rather than a point.
  const LightUtil::LightData packed = LightUtil::InitializeLightConstants_Common(&split.additionalLights[1]);
  EXPECT_EQ(packed.color.w, 0);
  EXPECT_EQ(packed.lightOcclusionChannel, Vec4(0, 0, 1, 0));
  EXPECT_EQ(packed.position, Vec4(0, 0, -1, 0));

  // The float form carries the mask's bits, even those of a NaN.
  VisibleLightInfo masked = split.additionalLights[1];
  Vec4 color, position, direction, attenuation, occlusion;
  // 0xFFFFFFFF is a NaN as a float and 0x80000001 a denormal. A NaN never equals itself, so the
  // test compares bits instead of floats.
  for (const uint32_t mask : {0x80000001u, 0xFFFFFFFFu}) {
    masked.lightLayerMask = mask;
    float bits = 0;
    LightUtil::InitializeLightConstants_Common(&masked, color, position, direction, attenuation, occlusion, bits);
    EXPECT_EQ(std::bit_cast<uint32_t>(bits), mask);
    EXPECT_EQ(position, packed.position);
  }
}

TEST_F(Lights, PerLightDataShapesTheRecord) {
  const auto light = Add(LightType::Spot);
  // Without a marker for its bounds, CustomBoundFit falls back to StableFit. The record keeps the
  // light's range of 50 at this point, although CorrectRange is 40.
  KeshAdditionalLightData& data = LightExtensions::GetKeshAdditionalLightData(*light);
  data.CorrectRange = 40;
  data.shadowProjection = ShadowProjection::CustomBoundFit;
  light->range = 50;
  VisibleLightInfo info = Split().additionalLights[0];
  EXPECT_EQ(glm::vec2(info.range, info.shadowBias), glm::vec2(50, 7));
  EXPECT_EQ(info.shadowProjection, ShadowProjection::StableFit);

  light->range = 60;
  data.usePipelineSettings = false;
  data.customShadowBounds = Testing::Place<ShadowBoundMarker>("Marker");
  data.customShadowBounds->type = ShadowBoundMarker::BoundType::Sphere;
  // Scales of 2 and 5 show which axis counts. The expected 0.57735 is 1 / sqrt(3), the half side
  // of a cube inside a sphere of radius 1, which is half of the x scale; y or z would give about
  // 1.443.
  data.customShadowBounds->Owner().SetLocalScale({2, 5, 5});
  info = Split().additionalLights[0];
  EXPECT_EQ(glm::vec2(info.range, info.shadowBias), glm::vec2(40, light->shadowBias));
  EXPECT_NEAR(info.customShadowBounds.extents.z, 0.57735, 1e-5);

  // The cone's factor runs from 0 at its outer angle to 1 at its inner one.
  const Vec4 attenuation = LightUtil::GetLightAttenuation(info);
  // Both equations together fix the factors: z is 1 / (cos inner - cos outer) and w is -cos outer
  // * z, with half angles throughout.
  EXPECT_NEAR(std::cos(HalfAngle(info.spotAngle)) * attenuation.z + attenuation.w, 0, 1e-4);
  EXPECT_NEAR(std::cos(HalfAngle(info.innerSpotAngle)) * attenuation.z + attenuation.w, 1, 1e-4);
}

TEST_F(Lights, AStaticMapIsDueByItsMode) {
  using enum StaticShadowUpdateMode;
  // Whether it is due: at first, once drawn, after enabling, at another size.
  for (const auto& [mode, expected] :
       {std::pair(OnEnable, "1011"), {OnDemand, "1001"}, {OnBaked, "0000"}, {EveryFrame, "1111"}}) {
    // Each mode gets a component of its own, so no slice marked under one mode counts for the
    // next.
    const auto data = Testing::Place<KeshAdditionalLightData>("Sun");
    data->StaticShadowUpdateMode = mode;
    std::string due;
    for (const int resolution : {512, 512, 512, 1024}) {
      // Two answers collected means that the third request is next, the one that has to follow a
      // disable and enable.
      if (due.size() == 2) data->SetEnabled(false), data->SetEnabled(true);
      due += data->RequireStaticShadowmap(resolution, 2).needsUpdate ? '1' : '0';
      // Both slices of the requested two are marked as drawn. The next request then tells whether
      // the mode, the enabling or the new size alone makes the map due again.
      for (const int slice : {0, 1}) data->MarkStaticShadowmapSliceUpdated(slice);
    }
    EXPECT_EQ(due, expected);
    // With no slice only a map that is drawn every frame is due.
    EXPECT_EQ(data->RequireStaticShadowmap(512, 0).needsUpdate, mode == EveryFrame);
  }
}

TEST_F(Lights, FilterFillsHolesFromTheEndOfTheirRun) {
  // Items 0 to 3 form one run and 4 to 6 another, as the key is i / 4. The survivors must be read
  // from the returned start, not from the front of the vector.
  const auto kept = [](uint32_t mask) {
    std::vector items{0, 1, 2, 3, 4, 5, 6};
    const auto [start, count] = LightUtil::Filter(
        std::span(items), mask, [](int i) { return i / 4; }, &LightUtil::LayerHit);
    return std::vector(items.begin() + start, items.begin() + start + count);
  };
  // Items 1 and 4 are dropped. In the first run 3 moves into the hole of 1, giving 0, 3, 2; in the
  // second 6 moves into the hole of 4, giving 6, 5. The runs keep their order, but the items
  // inside a run need not.
  EXPECT_THAT(kept(0b1101101), ElementsAre(0, 3, 2, 6, 5));
  EXPECT_THAT(kept(0b0100110), ElementsAre(1, 2, 5));
  EXPECT_THAT(kept(0), IsEmpty());
}

TEST_F(Lights, OnlyTheSearchForTheGameStopsAtALightWithoutAComponent) {
  Add(LightType::Directional);
  // The hand-made light has a type and no component behind it. It must stand first: SplitLights
  // goes past it to the light at index 1 and still lists it as additional, while GetMainLightIndex
  // gives up there and finds nothing.
  std::vector lights{Host::VisibleLight{.type = LightType::Directional}, Cull().Lights()[0]};
  const LightUtil::LightSplit split = LightUtil::SplitLights(lights, 1, 0, 0);
  ASSERT_TRUE(split.mainLight);
  EXPECT_EQ(split.mainLight->index, 1);
  ASSERT_EQ(split.additionalLights.size(), 1u);
  EXPECT_EQ(split.additionalLights[0].shadowProjection, ShadowProjection::StableFit);
  EXPECT_FALSE(LightUtil::GetMainLightIndex(lights));
}

TEST_F(Lights, TheClusterPassRunsTheKernelThatItsLightsNeed) {
  ASSERT_TRUE(ClusterEnvironment::Valid());
  // With no lights there is nothing to dispatch, but the environment still switches its pipeline
  // keyword on.
  ClusterFrame();
  EXPECT_THAT(device.dispatches, IsEmpty());
  EXPECT_TRUE(Enabled("GPU_PIPELINE") && !Enabled("_ADDITIONAL_LIGHTS"));

  // One of the three becomes the main light and two are additional. Neither has a place in the
  // grid, so clearing it is enough.
  Add(LightType::Directional, 3);
  ClusterFrame();
  EXPECT_EQ(device.dispatches.at(0).passName, "ClusterClear");

  // The list now holds 2 directional and 40 point lights, but the limit is 32. The two directional
  // ones stay and 30 of the point lights fit, hence the counts 32, 2 and 30.
  Add(LightType::Point, 40);
  ClusterFrame();
  EXPECT_EQ(device.dispatches.at(0).passName, "ClusterCull");
  EXPECT_EQ(device.dispatches[0].groups, glm::ivec3(4, 2, 64));
  EXPECT_EQ(device.dispatches[0].values.Find("Cluster_Z_Info")->AsVector(), Vec4(0.3f, 1000, 1, 256));
  EXPECT_EQ(Published("_AdditionalLightsCount").AsVector(), Vec4(32, 2, 0, 30));
  EXPECT_EQ(Published("Cluster_Screen_Params").AsVector(), Vec4(60, 67.5f, 1920, 1080));

  // A near plane of -1 has no logarithm, so the slices are expected to start at 0.001 instead.
  // Slice 0 lies there and slice 64 at 256, which makes the scale 64 / ln(256000), about 5.14, and
  // the offset about 35.5.
  camera->orthographic = true;
  camera->nearClip = -1;
  ClusterFrame();
  const Vec4 slices = Published("Cluster_Z_S").AsVector();
  EXPECT_NEAR(slices.x * std::log(0.001f) + slices.y, 0, 1e-3);
  EXPECT_NEAR(slices.x * std::log(256.f) + slices.y, 64, 1e-3);

  // Lowered after the last frame, since the frames above need a device on which the environment is
  // valid.
  device.caps.shaderLevel = 45;
  EXPECT_FALSE(ClusterEnvironment::Valid());
}

TEST_F(Lights, ForwardPlusDropsLightsBeyondTheLimit) {
  // With these planes the depth bins come out in whole numbers: 384 * log2(256 / 1) is 3072, the
  // first value of _FPParams2, and the offset is 0 because log2(1) is 0.
  camera->nearClip = 1;
  camera->farClip = 256;
  Add(LightType::Directional, 3);
  ForwardFrame();
  EXPECT_EQ(Published("_FPParams0").AsVector(), Vec4(0));
  EXPECT_THAT(Tessaroc::ToBytes(BytesOf("KESH_ZBinBuffer")), testing::Each(0));

  Add(LightType::Point, 40);
  ForwardFrame();
  EXPECT_EQ(Published("_AdditionalLightsCount").AsVector(), Vec4(32, 2, 0, 0));
  EXPECT_EQ(Published("_FPParams0").AsVector(), Vec4(384, 0, 30, 30));
  // Tiles are 32 pixels wide and high: 1920 / 32 is 60 and 1080 / 32 is 33.75. A partly covered
  // row still counts, so there are 60 * 34 = 2040 tiles.
  EXPECT_EQ(Published("_FPParams1").AsVector(), Vec4(60, 33.75f, 60, 1));
  EXPECT_EQ(Published("_FPParams2").AsVector(), Vec4(3072, 2040, 1, 0));
  // Column 30 of row 16 holds the centre of the screen, pixel 960, 540, where the lights stand.
  // Its mask has the lowest 30 bits set, one for each point light that was kept.
  EXPECT_EQ(Tessaroc::ReadLittleEndian<uint32_t>(BytesOf("KESH_TileMaskBuffer"), 4 * (16 * 60 + 30)), (1u << 30) - 1);
  // Index 31 is the last of the 32 slots and holds a point light, as its position ends at z 10.
  EXPECT_EQ(Published("_AdditionalLightsPosition").AsVector(31), Vec4(0, 0, 10, 10));
}

TEST_F(Lights, ForwardPlusUsesBuffersOffMobileDevices) {
  // Off mobile the limit is 128 instead of 32, so two of the 130 point lights are dropped. The
  // buffer then holds 128 records of 96 bytes.
  device.caps.mobile = false;
  Add(LightType::Directional);
  Add(LightType::Point, 130);
  ForwardFrame();
  EXPECT_EQ(BytesOf("_AdditionalLightsBuffer").size(), 128 * 96u);
  EXPECT_EQ(BytesOf("_AdditionalLightsIndices").size(), 4u);

  // The index buffer held a single int while there was no object to light. The cube stands 2 units
  // behind the lights, so all 128 reach it and the list ends with index 127.
  assets.AddCube("Lit", {0, 0, 12}, assets.AddMaterial("Lit", "[{}]"));
  ForwardFrame();
  // Stops the test here if the size is wrong, because the next line reads the last four of these
  // 512 bytes.
  ASSERT_EQ(BytesOf("_AdditionalLightsIndices").size(), 128 * 4u);
  EXPECT_EQ(Tessaroc::ReadLittleEndian<int>(BytesOf("_AdditionalLightsIndices"), 127 * 4), 127);
}

TEST_F(Lights, DecalsAloneAreEnoughForEitherEnvironment) {
  assets.Add<Host::Texture>("Mud", R"({"pixels": [[1, 1, 1, 1]]})");
  const auto material = assets.AddMaterial("Decal", "[]", R"({"_ThisIsADecalProjectorShader": 1,
      "_BaseColorMap": "Mud", "_MaskMap": "Mud", "_AffectAlbedo": 1, "_AffectAO": 2})");
  for (int i = 0; i < 2; ++i) {
    const auto decal = Testing::Place<DecalProjector>("Decal", {0, 0, 10});
    decal->SetMaterial(material);
    // Switched off and on after SetMaterial, so that enabling takes place with the material
    // already set.
    decal->SetEnabled(false);
    decal->SetEnabled(true);
  }
  ClusterFrame();
  EXPECT_EQ(device.dispatches.at(0).passName, "ClusterCull");
  // The fixture sets the decal atlas to 16 texels, which has the mips 16, 8, 4, 2 and 1. Base
  // colour and mask name the same texture, so it is copied once.
  EXPECT_EQ(device.draws.size(), 5u) << "one copy of each mip of the one texture";
  ForwardFrame();
  // The atlas still holds the texture from the cluster frame, so the second environment copies
  // nothing.
  EXPECT_THAT(device.draws, IsEmpty());
  EXPECT_TRUE(Enabled("CLUSTER_DECAL") && !Enabled("_ADDITIONAL_LIGHTS"));
  // Two projectors share one material, no normal map gives index -1, and the flags 5 have two bits
  // set for the two effects that are on, albedo and AO.
  EXPECT_EQ(Vec4(Published("_DecalProjectorCount").AsFloat(), Published("_DecalMaterialCount").AsFloat(),
                 Published("_DecalNormalIndexes").AsFloat(), Published("_DecalAffectFlags").AsFloat()),
            Vec4(2, 1, -1, 5));
  // There are no lights, so the two decals take bits 0 and 1 of the centre tile.
  EXPECT_EQ(Tessaroc::ReadLittleEndian<uint32_t>(BytesOf("KESH_TileMaskBuffer"), 4 * (16 * 60 + 30)), 3u);
}

TEST_F(Lights, ProbesWithoutASliceCoverNothing) {
  std::vector<Ref<Host::ReflectionProbe>> probes;
  for (const std::string name : {"A", "B", "C"}) {
    probes.push_back(Testing::Place<Host::ReflectionProbe>(name, {0, 0, 10}));
    probes.back()->texture = assets.Add<Host::Texture>(name, R"({"dimension": "Cube", "pixels": [[1, 1, 1, 1]]})");
  }
  probes[1]->boxProjection = true;
  // The manager is a singleton whose cache lasts from frame to frame, so it is set up anew here.
  // It has room for two of the three probes.
  ReflectionProbeManager::Instance().ReInit(2, 2);
  stub->record = [this](RenderGraph& graph, auto&) {
    // The list is copied into the pass data because the setup function runs after this callback
    // has returned. The cache has to be updated first, as it settles which probes have a slice
    // when UpdateGPUData writes the globals.
    auto visible = Cull().Probes();
    ReflectionProbeManager::Instance().UpdateCachedProbes(graph, visible);
    auto builder = graph.AddSetupPass<decltype(visible)>("Probes");
    builder.Data() = visible;
    builder.SetSetupFunc(
        [](auto& data, auto& pass) { ReflectionProbeManager::Instance().UpdateGPUData(data, pass.cmd); });
    return ScriptableRendererOutput();
  };
  // Renders a frame and gathers the top of each probe's box. A covered probe has 5 and one without
  // a slice has 0, and device.draws afterwards holds the copies of that frame alone.
  const auto tops = [&] {
    Frame();
    const Host::ShaderValue boxes = Published("kesh_ReflProbes_BoxMax");
    return Host::Vec3(boxes.AsVector(0).y, boxes.AsVector(1).y, boxes.AsVector(2).y);
  };
  EXPECT_EQ(tops(), Host::Vec3(5, 5, 0));
  const size_t firstCopies = device.draws.size();
  EXPECT_GT(firstCopies, 0u);
  EXPECT_EQ(tops(), Host::Vec3(5, 5, 0));
  EXPECT_THAT(device.draws, IsEmpty());
  // Without a texture the first probe gives its slice back, and the third takes it over: its
  // texture index is expected to be 0.
  probes[0]->texture = {};
  EXPECT_EQ(tops(), Host::Vec3(0, 5, 5));
  EXPECT_EQ(Published("kesh_ReflProbes_TextureIndex").AsFloat(2), 0);
  const Host::ShaderValue positions = Published("kesh_ReflProbes_ProbePosition");
  // The w component is 1 for the probe with box projection and -1 for the others.
  EXPECT_EQ(Host::Vec3(positions.AsVector(0).w, positions.AsVector(1).w, positions.AsVector(2).w),
            Host::Vec3(-1, 1, -1));
  EXPECT_EQ(Published("kesh_ReflProbes_BoundingSphere").AsVector(0).w, 0);

  // The same size keeps the atlas but forgets what it held, so both probes are copied again.
  ReflectionProbeManager::Instance().ReInit(2, 2);
  EXPECT_EQ(tops(), Host::Vec3(0, 5, 5));
  EXPECT_EQ(device.draws.size(), firstCopies);
}

}  // namespace

TEST_F(Lights, TheMainLightSetsItsGlobalsAndTheMixedLightingKeywords) {
  struct Case {
    std::optional<VisibleLightInfo> light;
    MixedLightingMode mode;
    bool distanceShadowmask;
    bool mixing, shadowmask;
  };
  VisibleLightInfo sun{.lightType = LightType::Directional, .finalColor = {2, 3, 4, 1}, .lightLayerMask = ~0u};
  // The published colour ends in 0 for this subtractive light, not in the 1 of finalColor; with no
  // light at all it ends in 1.
  sun.mixedLightingMode = MixedLightingMode::Subtractive;
  const Case cases[] = {
      {std::nullopt, MixedLightingMode::None, false, false, false},
      {sun, MixedLightingMode::Subtractive, false, true, false},
      {std::nullopt, MixedLightingMode::Shadowmask, false, true, true},
      {std::nullopt, MixedLightingMode::Shadowmask, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " distance " << c.distanceShadowmask);
    Host::Graphics::Settings().qualityLevels[0].distanceShadowmask = c.distanceShadowmask;
    // Captures c by reference, which holds because Frame runs within the same turn of the loop. No
    // frame may follow the loop while this callback is still set.
    stub->record = [&](RenderGraph& graph, const SetupRenderGraphParameters&) {
      CommonLightEnvironment::SetupMainLightProperties(graph, c.light, c.mode, "");
      return ScriptableRendererOutput();
    };
    Frame();
    EXPECT_EQ(Enabled("LIGHTMAP_SHADOW_MIXING"), c.mixing);
    EXPECT_EQ(Enabled("SHADOWS_SHADOWMASK"), c.shadowmask);
    // SetupMainLightProperties runs without a cluster or forward environment, so that keyword has
    // to stay off.
    EXPECT_FALSE(Enabled("GPU_PIPELINE"));
    const float mask = Published("_MainLightLayerMask").AsFloat();
    if (c.light) {
      EXPECT_EQ(Published("_MainLightColor").AsVector(), Vec4(2, 3, 4, 0));
      EXPECT_EQ(Published("_MainLightPosition").AsVector(), Vec4(0, 0, -1, 0));
      EXPECT_EQ(std::bit_cast<uint32_t>(mask), ~0u) << "the mask's bits travel unchanged";
    } else {
      EXPECT_EQ(Published("_MainLightColor").AsVector(), Vec4(0, 0, 0, 1));
      EXPECT_EQ(Published("_MainLightPosition").AsVector(), Vec4(0, 0, 1, 0));
      EXPECT_EQ(Published("_MainLightOcclusionProbes").AsVector(), Vec4(0));
      EXPECT_EQ(std::bit_cast<uint32_t>(mask), 0u);
    }
  }
  // The flag belongs to the host's settings rather than to the fixture, so it is put back. The
  // checks above are EXPECTs, which do not leave the test early and skip this.
  Host::Graphics::Settings().qualityLevels[0].distanceShadowmask = false;
}
