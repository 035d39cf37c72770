/*
 * Runs whole frames of a small scene on the recording device and checks the order of passes, the
 * draws and their targets, the profiling scopes and the globals left behind. A table pairs changes
 * to the scene with full lists of passes, and separate tests follow single features. A test
 * arranges scene, settings or device capabilities before Frame(). Such changes stay in force for
 * its later frames, so the loops go from the plain state to the altered one.
 */
#include "base/text.h"
#include "render/renderers/frame_fixture.h"

namespace Testing {
namespace {

using Host::LightType;
using Host::Vec3;
using Host::Vec4;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

struct Frames : FrameFixture {
  Frames() {
    assets.AddCube("Crate", {0, 0, 5}, lit);
    assets.AddCube("Pane", {1, 0, 4}, glass);
    AddLight(LightType::Directional);
  }

  // Also gives the camera its data as a by-product of the first call. With the three switches off,
  // the MinimalMode case runs no shadow pass and no final blit.
  void AllowMinimalMode() {
    CameraData().PostProcessEnabled = CameraData().ShadowCastEnabled = data->enableScreenDistortion = false;
  }

  void TurnToVulkan() {
    device.caps.api = Host::GraphicsApi::Vulkan;
    device.caps.reversedDepth = device.caps.originAtTop = true;
  }

  std::vector<Call> DrawsToScreen() const {
    std::vector<Call> calls;
    std::ranges::copy_if(device.draws, std::back_inserter(calls),
                         [](const Call& call) { return !call.colors.empty() && call.colors[0].name == "Backbuffer"; });
    return calls;
  }
};

struct FrameCase {
  std::string name;
  std::function<void(Frames&)> arrange;
  std::string passes;  ///< Between the main light's set-up and the reset of the keywords.
};

// GoogleTest finds this by argument-dependent lookup and builds the test names from it, so case
// names must be unique and hold just letters, digits and underscores.
void PrintTo(const FrameCase& frame, std::ostream* out) { *out << frame.name; }

/// A run of passes, counting up or down.
std::string Numbered(std::string_view name, int first, int last) {
  // Both ends are included: 3 to 1 gives UpSample 3, 2 and 1. Equal ends step down but still give
  // one pass, as the loop stops one step past the last.
  const int step = first < last ? 1 : -1;
  std::string passes;
  for (int i = first; i != last + step; i += step) passes += Tessaroc::Format("{0} {1}, ", name, i);
  return passes;
}

// Runs that something follows end in a separator; kGeometry and kEverything close a list and have
// none. The strings are built at start-up in order of definition, so each part must stay above
// whatever uses it.
const std::string kSun = "Cascade 0, Directional Standard Shadow Post Setup, ";
const std::string kGeometry = "Camera Setup, Forward Opaque, Forward Transparent";
const std::string kOcclusion = "Deinterleave Depth 2x2, Deinterleave Normal 2x2, " +
                               Numbered("Deinterleave AO Pass", 0, 3) + "Deinterleave Composite, Final Combine, ";
const std::string kDepthOfField = Numbered("Better Downsample", 0, 3) + Numbered("UpSample", 3, 1) + "Final Combine, ";
const std::string kBlur = Numbered("Better Downsample", 0, 7) + Numbered("UpSample", 7, 1) + "Final Combine, ";
const std::string kBloom = "Prefilter, " + Numbered("DownSample", 1, 3) + Numbered("UpSample", 2, 0) + "Post Setup, ";
const std::string kEverything =
    "Cull Cluster Light, Color Grading Lut, Cascade 0, Cascade 1, Directional Standard Shadow Post Setup, "
    "Static MainLight Shadow Post Setup, Light 0, Additional Lights Shadow Post Setup, Camera Setup, "
    "Set Ocean Project Grid Values, Forward Opaque, Copy Depth Texture, " +
    kOcclusion + "Grab Opaque Texture, Forward Transparent, Accumulate, Blit, " + kDepthOfField + kBlur + kBloom +
    "Uber";

const FrameCase kFrameCases[] = {
    {"Defaults", [](Frames& test) { test.CameraData(); }, "Color Grading Lut, " + kSun + kGeometry + ", Uber"},
    {"NoCameraData", [](Frames&) {}, kSun + kGeometry + ", Final Blit"},
    {"MinimalMode", [](Frames& test) { test.AllowMinimalMode(); }, kGeometry},
    {"FourSamples", [](Frames& test) { test.data->opaquePassMSAA = 4; }, kSun + kGeometry + ", Final Blit"},
    {"Clusters",
     [](Frames& test) {
       test.AddLight(LightType::Point, {0, 2, 5});
     },
     "Cull Cluster Light, " + kSun + kGeometry + ", Final Blit"},
    {"ForwardPlusWithoutCompute",
     [](Frames& test) {
       // The same light as in the case before, but without compute the culling runs as a different
       // pass.
       test.device.caps.compute = false;
       test.AddLight(LightType::Point, {0, 2, 5});
     },
     "Forward Plus Cull Pass, " + kSun + kGeometry + ", Final Blit"},
    {"Everything", [](Frames& test) { test.TurnEverythingOn(); }, kEverything},
    {"ReversedDepthWithTheOriginOnTop",
     [](Frames& test) {
       test.TurnEverythingOn();
       test.TurnToVulkan();
       test.asset->UseNativeRenderPass = true;
     },
     kEverything},
};

struct WholeFrames : Frames, testing::WithParamInterface<FrameCase> {};

TEST_P(WholeFrames, RunTheirPassesInOrderAndSettleAtOnce) {
  GetParam().arrange(*this);
  Frame();
  // The second frame clears the records of the first, so the check on created resources sees a
  // renderer that has already warmed up.
  Frame();
  EXPECT_EQ(Tessaroc::Join(ran, ", "), "Set Shader Time Values, Setup Main Light Properties, " + GetParam().passes +
                                           ", Shader Keywords Reset, Native Array Dispose");
  EXPECT_THAT(device.created, IsEmpty());
  EXPECT_THAT(DrawsToScreen(), Not(IsEmpty()));
  for (const std::string& keyword : data->shaderKeywordsNeedReset) {
    EXPECT_FALSE(Host::RenderContext::Get().Keywords().Has(keyword)) << keyword;
  }
}

INSTANTIATE_TEST_SUITE_P(, WholeFrames, testing::ValuesIn(kFrameCases), testing::PrintToStringParamName());

TEST_F(Frames, AnEffectThatIsOffOpensNoProfilingScope) {
  CameraData();
  Frame();
  EXPECT_THAT(scopes, Not(Contains("Bloom")));
  // Turning the effect on proves that the name is right; after a renaming, the first check would
  // pass for the wrong reason.
  TurnEverythingOn();
  Frame();
  EXPECT_THAT(scopes, Contains("Bloom"));
}

TEST_F(Frames, ListsDrawInOrderAndLeaveTheGapBetweenTheQueuesOut) {
  assets.AddCube("Old", {0, 0, 6}, AddMaterial("Old", 2000, R"([{"tag": "ForwardBase"}])"));
  assets.AddCube("Gap", {0, 0, 6}, AddMaterial("Gap", 2700, R"([{"tag": "KeshForward"}])"));
  assets.AddCube("Prepass", {0, 0, 7}, AddMaterial("Prepass", 2000, R"([{"tag": "DepthOnly"}])"));
  assets.AddCube("Far pane", {0, 0, 9}, glass);
  Frame();
  // ElementsAre checks completeness as well as order, so the absence of "Gap" counts: queue 2700
  // lies between the two lists. The DepthOnly draw comes first, and the panes go from far to near.
  EXPECT_THAT(DrawnInto("Camera Depth"), ElementsAre("Prepass", "Crate", "Old", "Far pane", "Pane"));
  EXPECT_EQ(DrawOf("Old").shader, "Pipeline/Error");
}

TEST_F(Frames, TransparentObjectsSeeTheResolvedAndReducedImages) {
  TurnEverythingOn();
  // A count of 33 acts like 1, as a shift modulo 32 would, and halves 256 to 128. A count of 20
  // would bring 256 down to 0, so the width is held at 1.
  data->opaqueTextureDownSample = 33;
  data->depthTextureDownSample = 20;
  Frame();
  const auto widthOf = [&](Host::PropertyId id) {
    return DrawOf("Pane").values.Find(id)->AsTexture().Source()->Width();
  };
  EXPECT_EQ(DrawOf("Crate").colors[0].spec.samples, 4);
  EXPECT_EQ(DrawOf("Pane").colors[0].spec.samples, 1);
  EXPECT_EQ(widthOf("_CameraOpaqueTexture"), 128);
  EXPECT_EQ(widthOf("_CameraDepthTexture"), 1);
}

TEST_F(Frames, AStackReachesTheTargetWithOneFlipAndOneConversion) {
  TurnToVulkan();
  CameraData().PostProcessEnabled = false;
  assets.AddCube("Button", {0, 0, 5}, glass)->Owner().SetLayer(kUiLayer);
  AddUiCamera(true);
  AddUiCamera(false);

  // A back buffer that needs the conversion cannot be drawn into directly.
  for (const bool needsSrgbBlit : {false, true}) {
    device.caps.needsSrgbBlit = needsSrgbBlit;
    Frame();
    const std::vector<Call> toScreen = DrawsToScreen();
    // Without the conversion, the button is drawn onto the back buffer after the blit. With it,
    // the button goes into an intermediate image and a single converting blit reaches the screen.
    ASSERT_EQ(toScreen.size(), needsSrgbBlit ? 1u : 2u);
    // Scale -1 with offset 1 maps v to 1 - v, which is the one flip; the last-camera copy checked
    // below leaves v alone.
    EXPECT_EQ(toScreen[0].values.Find("_BlitScaleBias")->AsVector(), Vec4(1, -1, 0, 1));
    EXPECT_EQ(toScreen.back().object, needsSrgbBlit ? "" : "Button");
    EXPECT_EQ(toScreen[0].keywords.Has("_LINEAR_TO_SRGB_CONVERSION"), needsSrgbBlit);
    EXPECT_EQ(std::ranges::count(device.draws, "Pipeline/LastCamera", &Call::shader), needsSrgbBlit ? 2 : 1);
    EXPECT_EQ(DrawOf("Pipeline/LastCamera").values.Find("_BlitScaleBias")->AsVector(), Vec4(1, 1, 0, 0));
    EXPECT_EQ(DrawOf("Button").values.Find("_ProjectionParams")->AsVector().x, needsSrgbBlit ? -1 : 1);
  }
}

TEST_F(Frames, AViewportClearsTheTargetAroundItself) {
  AllowMinimalMode();
  // A partial viewport needs a blit even with the minimal-mode switches set. On the 256 by 128
  // screen it starts at x = 128.
  camera->viewport = {0.5f, 0, 0.5f, 1};
  Frame();
  EXPECT_EQ(DrawOf("Pipeline/Blit").viewport, (Host::Rect{128, 0, 128, 128}));
  EXPECT_EQ(device.events.end()[-3], "clear color");
}

TEST_F(Frames, KnownPointsAreRecoveredFromTheCameraGlobals) {
  camera->Owner().SetPosition({1, 2, -3});
  camera->Owner().SetRotation(Host::FromEuler({15, -10, 5}));
  camera->farClip = 50;
  for (const bool reversed : {false, true}) {
    if (reversed) TurnToVulkan();
    Frame();
    const Host::PropertyBlock& seen = DrawOf("Crate").values;
    const Vec4 zParams = seen.Find("_ZBufferParams")->AsVector();
    for (const Vec3 local : {Vec3(0, 0, 1), Vec3(-2, 1, 10), Vec3(9, -7, 40)}) {
      const Vec3 world = Host::TransformPoint(camera->Owner().LocalToWorld(), local);
      const Vec3 clip = Project(seen.Find("morva_MatrixVP")->AsMatrix(), world);
      // Without reversed depth the projected z runs from -1 to 1 and must be mapped to the 0 to 1
      // of a depth buffer; with it, z is in that range already.
      const float stored = reversed ? clip.z : clip.z / 2 + 0.5f;
      EXPECT_LT(glm::distance(Project(seen.Find("morva_MatrixInvVP")->AsMatrix(), clip), world), 0.01f);
      EXPECT_LT(glm::distance(Project(seen.Find("morva_WorldToCamera")->AsMatrix(), world), local), 0.001f);
      // At z = 10 the two sums are 1/10 and 50/10, so their reciprocals give the distance 10 and
      // its share of the far plane, 0.2.
      EXPECT_NEAR(1 / (zParams.z * stored + zParams.w), local.z, 0.01f);
      EXPECT_NEAR(1 / (zParams.x * stored + zParams.y), local.z / 50, 0.001f);
    }
    // Stands for an empty depth buffer, where the far plane is 0 if reversed and 1 if not.
    const auto far = reversed ? Host::BuiltInTexture::Black : Host::BuiltInTexture::White;
    EXPECT_EQ(Published("_CameraDepthTexture").AsTexture().texture, Host::GetBuiltInTexture(far).Handle());
  }
}

TEST_F(Frames, AScaledCameraPublishesBothSizesAndAMipBias) {
  // Quality type 1 halves both sides here. The bias is log2(0.5) = -1, followed by 2^-1 = 0.5.
  CameraData().qualityType = 1;
  Frame();
  EXPECT_EQ(Host::Vec2(Published("_ScreenParams").AsVector()), Host::Vec2(256, 128));
  EXPECT_EQ(Published("_ScaledScreenParams").AsVector(), Vec4(128, 64, 1 + 1 / 128.f, 1 + 1 / 64.f));
  EXPECT_EQ(Published("_ScreenSize").AsVector(), Vec4(128, 64, 1 / 128.f, 1 / 64.f));
  EXPECT_EQ(Published("_GlobalMipBias").AsVector(), Vec4(-1, 0.5f, 0, 0));
}

// Left, right, bottom, top, near and far, each with a normal that points inwards.
TEST_F(Frames, AnOrthographicOverlayPublishesItsClipPlanesInOrder) {
  const Host::Ref<Host::Camera> overlay = AddUiCamera(false);
  overlay->orthographic = true;
  overlay->orthographicSize = 2;
  overlay->nearClip = 0.5f;
  overlay->farClip = 10;
  Frame();
  const Host::ShaderValue planes = Published("morva_CameraWorldClipPlanes");
  // A point p is inside where dot(n, p) + w >= 0: near gives z - 0.5, far 10 - z. Half the height
  // is 2, and the screen is twice as wide as high, so the sides lie at 4.
  const Vec4 expected[] = {{1, 0, 0, 4}, {-1, 0, 0, 4}, {0, 1, 0, 2}, {0, -1, 0, 2}, {0, 0, 1, -0.5f}, {0, 0, -1, 10}};
  for (int i = 0; i < 6; ++i) EXPECT_LT(glm::distance(planes.AsVector(i), expected[i]), 1e-5f) << i;
}

TEST_F(Frames, ADepthOnlyCameraLeavesTheSceneInItsTarget) {
  Host::Texture target({.width = 64, .height = 64, .format = Host::PixelFormat::None, .depthBits = 24}, "Target");
  camera->target = &target;
  for (const bool minimal : {false, true}) {
    if (minimal) AllowMinimalMode();
    Frame();
    EXPECT_THAT(Ran("Cascade"), IsEmpty());
    // Normally a copy of the depth is the last step into the target; in minimal mode the pane
    // itself is the last draw there.
    EXPECT_EQ(device.draws.back().shader, minimal ? "Glass" : "Pipeline/CopyDepth");
    EXPECT_EQ(device.draws.back().depth->name, "Target");
    EXPECT_NE(device.ContentOf(target), Host::RecordingDevice::kUndefined);
  }
}

TEST_F(Frames, DistortionKeepsTheDepthForTheNextCamera) {
  assets.AddCube("Haze", {0, 0, 3}, haze);
  AddUiCamera(true);
  Frame();
  EXPECT_EQ(DrawOf("Haze").colors[0].spec.format, Host::PixelFormat::R16G16_SFloat);
  EXPECT_EQ(DrawOf("Haze").depth->store, Host::StoreAction::Store);

  // With both two-channel float formats forbidden, the distortion must be left out quietly, since
  // Frame() still fails on any error.
  device.caps.Forbid(Host::PixelFormat::R16G16_SFloat, Host::FormatUsage::Render);
  device.caps.Forbid(Host::PixelFormat::R32G32_SFloat, Host::FormatUsage::Render);
  Frame();
  EXPECT_THAT(ran, Not(Contains("Accumulate")));
}

TEST_F(Frames, ADisposedRendererHasLetGoOfItsMaterials) {
  Frame();
  asset->GetRenderer(0)->Dispose();
  // Step() rather than Frame(), because an error is expected. The frame before it made sure that
  // the renderer had been in use.
  app.Step();
  EXPECT_THAT(app.Errors(), Contains(testing::HasSubstr("disposed")));
}

TEST_F(Frames, ACameraWithoutAVolumeRecordsNothing) {
  // Equal planes leave the view without depth. The empty list means that not even the set-up
  // passes ran.
  camera->farClip = camera->nearClip;
  Frame();
  EXPECT_THAT(ran, IsEmpty());
}

}  // namespace
}  // namespace Testing
