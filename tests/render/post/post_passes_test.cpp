/*
 * Checks the post-processing passes in two ways: some tests call a pass's static Prepare function
 * with plain numbers, others run whole frames and read the shader values, keywords and targets of
 * the recorded draws. The fixture ties one quality asset and one volume profile to the scene, so a
 * test changes those, runs Frame() and inspects the result. Frame() clears the earlier records
 * first, so a draw must be looked up again after the next frame.
 */
#include <glm/gtc/constants.hpp>

#include "render/post/bloom_pass.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"
#include "render/post/hbao_pass.h"
#include "render/post/post_process_assets.h"
#include "render/renderers/frame_fixture.h"

namespace Testing {
namespace {

using Host::Vec4;

struct PostPasses : FrameFixture {
  PostPasses() {
    // Called for its side effect: in the frame tests a camera without this data bakes no grading
    // table and ends in Final Blit, so there would be no Uber draw to inspect.
    CameraData();
    data->postProcessQuality = quality;
    Place<Host::Volume>("Volume")->profile = profile;
  }

  /// The draws of one pass of a shader, in their order.
  std::vector<Call> DrawsOf(std::string_view shader, int pass) const {
    // Copies rather than references, so the result outlives the next clearing of the records.
    std::vector<Call> calls;
    std::ranges::copy_if(device.draws, std::back_inserter(calls),
                         [&](const Call& call) { return call.shader == shader && call.pass == pass; });
    return calls;
  }

  // Declared after the constructor but initialised before its body runs, so the body can hand both
  // assets to the scene.
  Host::Ref<PostProcessQuality> quality = assets.Add<PostProcessQuality>("Quality");
  Host::Ref<Host::VolumeProfile> profile = assets.Add<Host::VolumeProfile>("Effects");
};

// The levels come from the larger half side and the diffusion; the fraction left over widens the upsampling filter.
TEST_F(PostPasses, BloomLevelsThresholdAndStrength) {
  struct Case {
    int width, height;
    float diffusion;
    int iterations;
    float sampleScale;
  };
  // The numbers follow log2(larger half side) + diffusion - 10. A width of 1920 gives log2(960) +
  // 7 - 10 = 6.9069: six levels, and 0.5 plus the fraction as the scale. A width of 16 gives 3 + 7
  // - 10 = 0, raised to one level.
  for (const Case& c : {Case{1920, 1080, 7, 6, 1.4069f}, Case{64, 64, 7, 2, 0.5f}, Case{16, 16, 7, 1, 0.5f},
                        Case{4096, 4096, 10, 11, 0.5f}}) {
    Bloom bloom;
    bloom.diffusion.Override(c.diffusion);
    bloom.intensity.Override(10);
    const BloomPass::BloomParameters parameters =
        BloomPass::PrepareBloomParameters(bloom, *camera, nullptr, c.width, c.height);
    EXPECT_EQ(parameters.iterations, c.iterations) << c.width;
    EXPECT_NEAR(parameters.sampleScale, c.sampleScale, 1e-4f) << c.width;
    // With a threshold of 1 and a knee of 0.50001, the parts are the threshold, 1 - knee, 2 * knee
    // and 0.25 / knee.
    EXPECT_LT(glm::distance(parameters.threshold, Vec4(1, 0.49999f, 1.00002f, 0.49999f)), 1e-5f);
    EXPECT_FLOAT_EQ(parameters.uberBloomParams.w, 1);
  }
}

// A vignette that the quality turns off keeps its values with no strength; a lens that pulls in has the reciprocal
// angle. The composite grades whatever else is on.
TEST_F(PostPasses, TheCompositeTakesWhatEachEffectGivesIt) {
  profile->GetOrAdd<Vignette>().intensity.Override(0.4f);
  profile->GetOrAdd<LensDistortion>().intensity.Override(-0.5f);
  quality->VignetteEnabled = false;
  Frame();
  const Call& uber = DrawOf("Post/Uber");
  EXPECT_EQ(uber.values.Find("_Vignette_Params2")->AsVector().z, 0);
  const Vec4 lens = uber.values.Find("_Distortion_Params2")->AsVector();
  // The intensity of -0.5 is scaled to -50, and 1.6 * 50 gives the 80 degrees. The angle is 1.396
  // radians, its reciprocal 0.716.
  EXPECT_FLOAT_EQ(lens.x, 1 / glm::radians(80.f));
  EXPECT_FLOAT_EQ(lens.w, -50);
  EXPECT_TRUE(uber.keywords.Has("_DISTORTION") && uber.keywords.Has("_HDR_GRADING"));
  EXPECT_FALSE(uber.keywords.Has("_FILM_GRAIN") || uber.keywords.Has("_BLOOM_LQ"));
}

TEST_F(PostPasses, OcclusionParametersOfADefaultCamera) {
  camera->fieldOfView = 60;
  const HBAOPass::HBAOParameters parameters =
      HBAOPass::PrepareHBAOParameters(HBAO(), *quality, *camera, 1920, 1080, 480, 270, 2, 2);
  EXPECT_NEAR(parameters.aoMultiplier, 2.1053f, 1e-4f);
  // tan(30 degrees) = 0.5774 for the height, times 16/9 = 1.0264 for the width. Scale and offset
  // together map u from 0..1 to -1.0264..1.0264, and v from 0.5774 down to -0.5774.
  EXPECT_LT(glm::distance(parameters.uvToView, Vec4(2.0528f, -1.1547f, -1.0264f, 0.5774f)), 1e-3f);
  // 0.4 * 270 / (2 * 0.57735) = 93.53, so the radius is measured in texels of the reduced height.
  // The next value is -1 / 0.8^2.
  EXPECT_NEAR(parameters.radius, 93.53f, 0.01f);
  EXPECT_FLOAT_EQ(parameters.negInvRadius2, -1.5625f);
  EXPECT_EQ(parameters.maxPixelRadius, 64);
  EXPECT_EQ(parameters.sourceResTexelSize.z, 4);
  EXPECT_EQ(parameters.layerResTexelSize, Vec4(1 / 480.f, 1 / 270.f, 480, 270));
}

// Each layer takes every second texel of the reduced image, rounded up; each marches with its share of the jitter.
TEST_F(PostPasses, OcclusionSplitsIntoLayersOfTheReducedSizeRoundedUp) {
  profile->GetOrAdd<HBAO>().Strength.Override(1);
  quality->RayMarchingDirectionCount = 4;
  // A width of 257 without reduction gives (257 + 1) / 2 = 129; plain halving would lose the last
  // column.
  const struct {
    int downSample;
    glm::ivec2 screen;
    glm::ivec2 layer;
  } cases[] = {{0, {257, 129}, {129, 65}}, {1, {256, 128}, {64, 32}}, {2, {256, 128}, {32, 16}}};
  for (const auto& [downSample, screen, layer] : cases) {
    quality->DownSample = downSample;
    Host::Screen::SetSize(screen);
    Frame();
    const std::vector<Call> splits = DrawsOf("Post/Occlusion", 4);
    ASSERT_EQ(splits.size(), 1u) << downSample;
    ASSERT_EQ(splits[0].colors.size(), 4u);
    EXPECT_EQ(glm::ivec2(splits[0].colors[3].spec.width, splits[0].colors[3].spec.height), layer) << downSample;
    EXPECT_EQ(splits[0].values.Find("_SourceRes_TexelSize")->AsVector().z, 2 << downSample);
    const std::vector<Call> marches = DrawsOf("Post/Occlusion", 6);
    ASSERT_EQ(marches.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      // The angles are 0, 0.39, 0.79 and 1.18, within a quarter turn. Dividing by 4 and
      // multiplying by 0.25 round nothing in binary floats, so the exact comparison holds.
      const Vec4 jitter(i * glm::two_pi<float>() / 4 * 0.25f, (i + 0.5f) * 0.25f, 0, 0);
      EXPECT_EQ(marches[i].values.Find("_HBAO_Jitter")->AsVector(), jitter) << i;
    }
  }
}

TEST_F(PostPasses, OcclusionWithoutAJitterRowIsRefused) {
  profile->GetOrAdd<HBAO>().Strength.Override(1);
  quality->RayMarchingDirectionCount = 9;
  // Steps the app directly, because Frame() would fail on the very error that is wanted here.
  app.Step();
  EXPECT_THAT(testing::PrintToString(app.Errors()), testing::HasSubstr("RayMarchingDirectionCount must be 3 to 8"));
}

TEST_F(PostPasses, TheGradingTableCarriesTheVolumeAndTheTonemappingOfEachBake) {
  auto& adjustments = profile->GetOrAdd<ColorAdjustments>();
  adjustments.postExposure.Override(1.5f);
  adjustments.colorFilter.Override(Host::Color(0.5f, 0.5f, 0.5f, 1));
  auto& tonemapping = profile->GetOrAdd<Tonemapping>();
  tonemapping.mode.Override(TonemappingMode::ACES);
  Frame();
  const Call& bake = DrawOf("Post/Grading");
  const Vec4 filter = bake.values.Find("_ColorFilter")->AsVector();
  EXPECT_NEAR(filter.x, 0.214f, 1e-3f);
  EXPECT_EQ(filter.w, 1);
  // The bake and the lookup share this property name but not its contents. For 32 slices in a
  // strip of 1024 by 32, the bake gets the half texels 1/2048 and 1/64, while the global read
  // below holds the full texels and the last index, 31.
  EXPECT_EQ(bake.values.Find("_Lut_Params")->AsVector(), Vec4(32, 1 / 2048.f, 1 / 64.f, 32 / 31.f));
  EXPECT_EQ(bake.values.Find("_ChannelMixerGreen")->AsVector(), Vec4(0, 1, 0, 0));
  EXPECT_TRUE(bake.keywords.Has("_TONEMAP_ACES"));
  EXPECT_FALSE(bake.keywords.Has("_TONEMAP_NEUTRAL"));
  const Vec4 sampling = Published("_Lut_Params").AsVector();
  EXPECT_EQ(Host::Vec3(sampling), Host::Vec3(1 / 1024.f, 1 / 32.f, 31));
  // The exposure of 1.5 travels with the lookup as a factor: 2^1.5 = 2.828427.
  EXPECT_NEAR(sampling.w, 2.828427f, 1e-5f);

  // The keyword set for the first bake must not linger in the second.
  tonemapping.mode.Override(TonemappingMode::None);
  Frame();
  EXPECT_FALSE(DrawOf("Post/Grading").keywords.Has("_TONEMAP_ACES"));
  EXPECT_FALSE(DrawOf("Post/Grading").keywords.Has("_TONEMAP_NEUTRAL"));
}

TEST_F(PostPasses, EachMaterialIsMadeFromTheShaderOfItsPlaceAndAMissingOneIsNull) {
  PostProcessResources::ShaderResources shaders = data->postProcessData->shaders;
  shaders.uberPS = nullptr;
  PostProcessMaterials materials(shaders);
  EXPECT_FALSE(materials.uber);
  // Holds the addresses of the owning pointers, not of the materials, so the same table shows
  // after Dispose() that each pointer was emptied.
  const std::pair<const std::unique_ptr<Host::Material>*, Host::Ref<Host::Shader>> made[] = {
      {&materials.hbao, shaders.hbaoPS},
      {&materials.bloom, shaders.bloomPS},
      {&materials.colorGradingLutBaker, shaders.colorGradingLutBakerPS},
      {&materials.gaussianDepthOfField, shaders.gaussianDepthOfFieldPS},
      {&materials.gaussianBlur, shaders.gaussianBlurPS}};
  for (const auto& [material, shader] : made) {
    ASSERT_TRUE(*material);
    EXPECT_TRUE((*material)->GetShader() == shader);
  }
  materials.Dispose();
  for (const auto& [material, shader] : made) EXPECT_FALSE(*material);
}

}  // namespace
}  // namespace Testing
