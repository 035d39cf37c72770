/*
 * Renders small scenes through the whole pipeline and compares back-buffer pixels with colours
 * worked out by hand, or with another rendering of the same scene. Before that, two tests compile
 * the shader variants that the scene shaders and the example's warm-up list need. The usual path
 * is to place objects, step the app for a frame, then read pixels. LitRoom draws one room with
 * three ways of gathering lights and demands the same picture from each.
 */
#include <gmock/gmock.h>

#include "base/file.h"
#include "host/scene/asset_files.h"
#include "host/scene/built_in_resources.h"
#include "pipeline_pixels.h"
#include "support/folders.h"

namespace Testing {
namespace {

using Host::KeywordSet;

/// Light layer 0 and decal layer 0, which the pipeline gives to renderers that are made after it.
constexpr uint32_t kDecalAndLightLayers = 0x101;

/// Every set that holds one keyword of each group, where a group's empty text stands for none of them.
std::vector<KeywordSet> Combinations(const std::vector<std::vector<std::string>>& groups) {
  // Starting from one empty set lets the first group multiply something. For the groups {"", A}
  // and {"", B} the result is none, B, A, then A with B. No groups at all give the one empty set,
  // but a group without entries would leave no sets.
  std::vector<KeywordSet> sets(1);
  for (const std::vector<std::string>& group : groups) {
    std::vector<KeywordSet> grown;
    for (const KeywordSet& set : sets) {
      for (const std::string& keyword : group) {
        grown.push_back(set);
        if (!keyword.empty()) grown.back().Set(keyword, true);
      }
    }
    sets = std::move(grown);
  }
  return sets;
}

TEST_F(PipelinePixels, EveryVariantOfTheSceneShadersCompiles) {
  Host::Device& device = Host::Graphics::CurrentDevice();
  // The main light's shadows are plain or cascaded, never both.
  const auto shadows = Combinations({{"", "_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE"},
                                     {"", "_MAIN_LIGHT_STATIC_SHADOWS"},
                                     {"", "_ADDITIONAL_LIGHT_SHADOWS"},
                                     {"", "_SHADOWS_SOFT"}});
  // Keywords in one group exclude each other, so GPU_PIPELINE and _GATHER_BY_LOOP are never set
  // together. This list and the one above hold 3 x 2 x 2 x 2 = 24 sets each, so the loops below
  // warm up 576 variants of the lit shader.
  const auto gathering = Combinations({{"", "GPU_PIPELINE", "_GATHER_BY_LOOP"},
                                       {"", "_ADDITIONAL_LIGHTS"},
                                       {"", "CLUSTER_DECAL"},
                                       {"", "LIGHTING_PASS_OUTPUT_NEED_NORMAL"}});
  const Host::ShaderData& lit = device.Prepare(Host::Shader::Find("Scene/Lit")->Data());
  for (const KeywordSet& shadow : shadows) {
    for (const KeywordSet& gather : gathering) {
      KeywordSet both = shadow;
      for (const Host::Keyword keyword : gather.All()) both.Set(keyword, true);
      device.WarmUp(lit, both);
    }
  }
  for (const std::string name : {"Scene/Unlit", "Scene/Sky"}) {
    device.WarmUp(device.Prepare(Host::Shader::Find(name)->Data()), {});
  }
  const Host::ShaderData& cluster = asset->Resources().shaders.clusterCullCS->Data();
  device.WarmUp(device.Prepare(cluster), {});
}

TEST_F(PipelinePixels, TheVariantsThatTheExampleWarmsUpCompile) {
  const std::string path = SourcePath("examples/game/content/shaders/AllShaders.asset");
  const auto variants = Host::ReadAsset(path, Tessaroc::ReadFile(path), &Host::BuiltInResources::Find);
  // The cast to a reference throws if the file holds another kind of asset, which fails the test
  // instead of passing over it.
  dynamic_cast<Host::ShaderVariants&>(*variants).WarmUp();
}

// The camera looks along z, so the middle of the picture is the horizon. Post-processing is off
// because it would change the colours that are compared here.
TEST_F(PipelinePixels, TheSkyRunsFromTheGroundToTheZenithAndAnUnlitSurfaceBlendsOverIt) {
  camera->orthographic = false;
  camera->clear = Host::CameraClear::Skybox;
  CameraData().PostProcessEnabled = false;
  Host::Material sky(Host::Shader::Find("Scene/Sky"));
  Place<Host::Environment>("Environment")->settings.sky = &sky;
  app.Step();
  const glm::ivec3 zenith = PixelAt(0, 1.9f);
  const glm::ivec3 horizon = PixelAt(0, 0);
  const glm::ivec3 ground = PixelAt(0, -1.9f);
  // The expected colour comes from the shader's own default, so a new default needs no change
  // here. It is linear, while the pixels read back are sRGB bytes, hence the conversion.
  const Color horizonColor = sky.GetShader()->Data().properties.Find("_HorizonColor")->AsVector();
  EXPECT_LE(glm::distance(Host::Vec3(horizon), Host::Vec3(Host::LinearToSrgb(horizonColor)) * 255.f), 8);
  EXPECT_GT(zenith.b - zenith.r, horizon.b - horizon.r + 20);
  EXPECT_LT(ground.b, horizon.b - 40);

  Host::Material glass(Host::Shader::Find("Scene/Unlit"));
  glass.Properties().SetVector("_BaseColor", Host::Vec4(1, 0, 0, 0.5f));
  assets.AddCube("Glass", {0, 0, 5}, &glass);
  app.Step();
  // Blending happens in linear space, so the horizon's bytes are made linear, mixed half and half
  // with red, and turned back. Over black, half of red would come out near 188; mixing the sRGB
  // bytes would give about 128.
  const Host::Color behind = Host::SrgbToLinear(Color(Host::Vec3(horizon) / 255.f, 1));
  const Host::Vec3 blended = Host::LinearToSrgb(0.5f * Color(1, 0, 0, 1) + 0.5f * behind);
  EXPECT_LE(glm::distance(Host::Vec3(PixelAt(0, 0)), blended * 255.f), 3);
}

// A fully metallic, fully smooth surface has no diffuse part, so with a white base colour the
// pixel is the environment's light itself. That is the mean ambient colour at first, and the
// cube's colour once there is a cube.
TEST_F(PipelinePixels, ASmoothMetalReflectsTheEnvironmentsCubeAndWithoutOneItsAmbientLight) {
  camera->orthographic = false;
  camera->clear = Host::CameraClear::SolidColor;
  CameraData().PostProcessEnabled = false;
  Host::Material metal(Host::Shader::Find("Scene/Lit"));
  metal.Properties().SetFloat("_Metallic", 1);
  metal.Properties().SetFloat("_Smoothness", 1);
  assets.AddCube("Mirror", {0, 0, 3}, &metal);
  const auto environment = Place<Host::Environment>("Environment");
  const auto expect = [&](Color linear) {
    app.Step();
    const Host::Vec3 wanted = Host::Vec3(Host::LinearToSrgb(linear)) * 255.f;
    const glm::ivec3 drawn = PixelAt(0, 0);
    EXPECT_LE(glm::distance(Host::Vec3(drawn), wanted), 3) << drawn.r << ' ' << drawn.g << ' ' << drawn.b;
  };
  expect(Color(environment->settings.MeanAmbient(), 1));

  Host::Texture cube({.width = 4, .height = 4, .dimension = Host::TextureDimension::Cube}, "Surroundings");
  const Color green(0.2f, 0.6f, 0.1f, 1);
  // A cube of one colour gives the same reflection in whatever direction or mip it is sampled, so
  // the test needs no geometry.
  cube.SetPixels({&green, 1});
  environment->settings.reflection = &cube;
  expect(green);
}

TEST_F(PipelinePixels, ADecalGivesWhatItCoversTheColourOfItsMap) {
  CameraData().PostProcessEnabled = false;
  Host::Material plaster(Host::Shader::Find("Scene/Lit"));
  const auto wall = assets.AddCube("Wall", {0, 0, 5}, &plaster);
  wall->Owner().SetLocalScale({6, 3, 1});
  // The wall is made before the first frame, and so before the pipeline that would give it these
  // layers. Without them it would take no decal.
  wall->renderingLayerMask = kDecalAndLightLayers;
  Host::Texture paint({.width = 2, .height = 2}, "Paint");
  const Color blue(0.2f, 0.4f, 0.9f, 1);
  paint.SetPixels({&blue, 1});
  // The wall is centred at z 5 and 1 deep, so its front face lies at 4.5, in the middle of the
  // decal's box.
  const auto decal = Place<DecalProjector>("Decal", {-1, 0, 4.5f});
  decal->SetEnabled(false);
  const auto material =
      assets.AddMaterial("Decal", "[{}]", R"({"_ThisIsADecalProjectorShader": 1, "_AffectAlbedo": 1})");
  material->Properties().SetTexture("_BaseColorMap", paint);
  material->Properties().SetVector("_BaseColor", Color(1));
  decal->SetMaterial(material);
  decal->SetEnabled(true);
  app.Step();
  const glm::ivec3 painted = PixelAt(-1, 0);
  EXPECT_EQ(PixelAt(-2.5f, 0), PixelAt(1.5f, 0));  // Outside the box.

  // The second frame takes the decal away and gives the wall itself the same blue. Lighting is
  // equal in both frames, so the decal has worked if the two pixels agree within 2.
  decal->SetEnabled(false);
  plaster.Properties().SetVector("_BaseColor", blue);
  app.Step();
  EXPECT_LE(glm::distance(Host::Vec3(painted), Host::Vec3(PixelAt(-1, 0))), 2);
}

/// A room of lit boxes under a sun, a second directional light, and points and spots of several colours, seen from
/// above in perspective or not, so that the lights fall into many cells, bins and tiles.
struct LitRoom : PipelinePixels, testing::WithParamInterface<bool> {
  // Runs after the PipelinePixels fixture is set up, for both values of the parameter, which
  // chooses the projection.
  LitRoom() {
    camera->orthographic = GetParam();
    camera->orthographicSize = 4;
    camera->Owner().SetPosition({0, 3, 0});
    camera->Owner().SetRotation(Host::FromEuler({25, 0, 0}));
    camera->clear = Host::CameraClear::SolidColor;
    camera->background = {0, 0, 0, 1};
    CameraData().PostProcessEnabled = false;
    material.Properties().SetVector("_BaseColor", Host::Vec4(0.8f, 0.8f, 0.8f, 1));
    AddBox({0, -1.5f, 8}, {12, 1, 12});
    AddBox({0, 1, 13}, {12, 6, 1});
    for (const float x : {-2.5f, 0.f, 2.5f}) AddBox({x, -0.5f, 7 + std::abs(x)}, {1, 1, 1});

    AddLight(Host::LightType::Directional)->intensity = 0.3f;
    const auto fill = AddLight(Host::LightType::Directional);
    fill->shadows = Host::LightShadows::None;
    fill->color = {0.2f, 0.3f, 0.6f, 1};
    fill->intensity = 0.5f;
    const Host::Color colors[] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.3f, 0.4f, 1, 1}, {1, 0.9f, 0.3f, 1}};
    // Lights 2 and 5 are spots that hang at y 2 and cast hard shadows; the other six are points
    // just above the floor. x cycles through -3.75, -1.25, 1.25 and 3.75, and the points stand at
    // z 5 with range 1 or at z 7 with range 2.25. Small ranges keep a light out of most cells, so
    // a wrong light list shows up in the picture.
    for (int i = 0; i < 8; ++i) {
      const bool spot = i % 3 == 2;
      const Host::Vec3 position(static_cast<float>(i % 4) * 2.5f - 3.75f, -0.4f, 5.f + static_cast<float>(i % 3) * 2);
      const auto light = AddLight(spot ? Host::LightType::Spot : Host::LightType::Point,
                                  spot ? Host::Vec3(position.x, 2, 5.5f) : position);
      light->shadows = spot ? Host::LightShadows::Hard : Host::LightShadows::None;
      light->color = colors[i % 4];
      light->intensity = spot ? 12 : 2;
      light->range = spot ? 5 : 1 + 1.25f * static_cast<float>(i % 3);
      light->spotAngle = 70;
    }

    // The floor box is centred at y -1.5 and 1 high, so its top is at -1, where the decal sits.
    // The turn by 90 degrees about x makes it project downwards onto it.
    decal = Place<DecalProjector>("Decal", {1, -1, 6});
    decal->Owner().SetRotation(Host::FromEuler({90, 0, 0}));
    decal->SetEnabled(false);
    decal->SetSize({2, 2, 1});
    decal->SetMaterial(assets.AddMaterial(
        "Decal", "[{}]",
        R"({"_ThisIsADecalProjectorShader": 1, "_BaseColor": [0.9, 0.1, 0.6, 1], "_AffectAlbedo": 1})"));
    decal->SetEnabled(true);
  }

  // The number in the name keeps the boxes apart. They share one material, so a keyword or
  // property set on it changes the whole room at once.
  void AddBox(Host::Vec3 position, Host::Vec3 size) {
    const auto box = assets.AddCube(Tessaroc::Format("Box{0}", ++m_boxes), position, &material);
    box->Owner().SetLocalScale(size);
    box->renderingLayerMask = kDecalAndLightLayers;
  }

  /// A frame, whose passes are kept in `passes`.
  std::vector<Color> Draw() {
    // There is no pipeline until a first frame has run, so a test has to step the app once before
    // it calls Draw.
    auto* pipeline = dynamic_cast<KeshRenderPipeline*>(Host::Graphics::CurrentPipeline());
    if (!pipeline) throw std::runtime_error("the pipeline is not made yet");
    // The delegate is kept in a variable because the same one has to be handed to Remove. Left in
    // place, it would write to this fixture on later frames too.
    const Tessaroc::Delegate<void(const CompiledGraph&)> listener = [this](const CompiledGraph& compiled) {
      passes = compiled.ExecutedPassNames();
    };
    pipeline->Graph().onExecuted.Add(listener);
    app.Step();
    pipeline->Graph().onExecuted.Remove(listener);
    return Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
  }

  Host::Material material{Host::Shader::Find("Scene/Lit")};
  std::vector<std::string> passes;
  Host::Ref<DecalProjector> decal;

 private:
  int m_boxes = 0;
};

/// The largest difference of a channel, in steps of 1/255.
int LargestDifference(std::span<const Color> a, std::span<const Color> b) {
  // Alpha is left out. Both pictures must have the same size, as the loop runs over the first one.
  // A difference of 0.004 becomes 1.02 and rounds to 1.
  float largest = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const Host::Vec4 difference = glm::abs(a[i] - b[i]);
    largest = std::max({largest, difference.r, difference.g, difference.b});
  }
  return static_cast<int>(std::round(largest * 255));
}

// The loop over all lights has no culling that could drop one, so it is the reference for the
// other two.
TEST_P(LitRoom, ClustersTilesAndALoopOverAllLightsGiveOnePicture) {
  app.Step();  // The pipeline is made in the first frame.
  const std::vector<Color> byClusters = Draw();
  // Checking the pass names shows that the intended way was really taken; otherwise three equal
  // pictures could come from one and the same path.
  EXPECT_THAT(passes, testing::Contains("Cull Cluster Light"));
  data->useGPUPipeline = false;
  // The pipeline data was changed in place, so it is marked dirty for the next frame to take up
  // the change.
  data->MarkDirty();
  const std::vector<Color> byTiles = Draw();
  EXPECT_THAT(passes, testing::Contains("Forward Plus Cull Pass"));
  // Set on the material alone, the pipeline data staying as it was for the tiles.
  material.Keywords().Set("_GATHER_BY_LOOP", true);
  const std::vector<Color> byLoop = Draw();

  // One step of 1/255 allows for rounding where lights are summed in another order.
  EXPECT_LE(LargestDifference(byClusters, byLoop), 1);
  EXPECT_LE(LargestDifference(byTiles, byLoop), 1);
  // Both the decal and the lights leave their marks.
  decal->SetEnabled(false);
  const std::vector<Color> withoutDecal = Draw();
  // Three pictures that all lack the decal would also be equal, so taking it away must change some
  // channel by at least 64.
  EXPECT_GE(LargestDifference(byLoop, withoutDecal), 64);
  // The decal is already off, so what changes now is due to the points and spots alone. The two
  // directional lights stay on.
  for (const auto& light : Host::Light::AllEnabled()) {
    if (light->type != Host::LightType::Directional) light->SetEnabled(false);
  }
  EXPECT_GE(LargestDifference(withoutDecal, Draw()), 64);
}

// The name follows the parameter, as true sets the camera to orthographic.
INSTANTIATE_TEST_SUITE_P(Projections, LitRoom, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

}  // namespace
}  // namespace Testing
