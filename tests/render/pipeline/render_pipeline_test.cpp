/*
 * Tests which cameras the pipeline draws, in what order, at what size and with which buffers, and
 * how quality settings and device ratings steer it. The stub renderer writes one line per camera
 * it is given to log and keeps the parameters in seen, and each camera's output buffer bears its
 * name, so the log shows which image was handed on. Other tests call the settings, profile and
 * camera data types directly. Console warnings are part of the expected results.
 */
#include "base/text.h"
#include "host/system/screen.h"
#include "pipeline_fixture.h"
#include "render/pipeline/blitter.h"
#include "support/small_stack.h"

namespace {

using namespace Tessaroc::Rendering;
using namespace Tessaroc::GraphicsQuality;
using Host::Camera;
using Host::Ref;
using Tessaroc::Format;
using testing::ElementsAre;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

struct Pipeline : Testing::PipelineFixture {
  Pipeline() {
    // Builds a line such as "B after A final": the camera, the one whose colour buffer it
    // continues, and how it ends. The returned buffer is named after the camera, which is where
    // the next line's "after" comes from.
    stub->record = [this](RenderGraph& graph, const SetupRenderGraphParameters& p) {
      const std::string& name = p.camera.Owner().Name();
      const std::string from =
          p.colorBuffer.IsValid() ? Format(" after {0}", graph.GetTextureDesc(p.colorBuffer).name) : "";
      log.push_back(name + from + (p.isMinimalMode ? " minimal" : p.blitToFinal ? " final" : ""));
      // The copy still refers to the cameras themselves, so it may be read only while they exist.
      seen.push_back(p);
      return ScriptableRendererOutput{KeshRenderPipeline::CreateColorBuffer(name, graph, 4, 4, false, {}, true, false)};
    };
  }

  static KeshAdditionalCameraData& DataOf(const Ref<Camera>& camera) {
    return CameraExtensions::GetKeshAdditionalCameraData(*camera);
  }

  /// The first is the base camera. The others are overlays, unless named "gone", "off" or "base".
  static std::vector<Ref<Camera>> Stack(const Lines& names) {
    std::vector<Ref<Camera>> cameras;
    for (const std::string& name : names) {
      // Refers into the vector, so it holds until the next emplace_back, which is the next turn of
      // the loop.
      const Ref<Camera>& camera = cameras.emplace_back(Testing::Place<Camera>(name));
      if (cameras.size() == 1) continue;
      // The camera joins the stack before it is destroyed further down, so "gone" leaves a dead
      // entry there for the pipeline to skip. "off" stays in the stack but is disabled.
      DataOf(cameras[0]).cameraStack()->push_back(camera);
      DataOf(camera).renderType = name == "base" ? CameraRenderType::Base : CameraRenderType::Overlay;
      camera->SetEnabled(name != "off");
      if (name == "gone") camera->DestroyNow();
    }
    return cameras;
  }

  Lines Warnings() const { return app.Lines(Host::Console::Kind::Warning); }

  Lines log;
  std::vector<SetupRenderGraphParameters> seen;
};

TEST_F(Pipeline, TheLastCameraWithOwnBuffersAndAllAfterItAreFinal) {
  // A trailing '*' means that the camera can do without buffers of its own. In the fourth case A*
  // could, but B after it cannot, so A* gets buffers too; B is the last that needs them and is
  // marked final, and C* then draws minimally on top.
  const std::pair<Lines, Lines> cases[] = {
      {{"A"}, {"A final"}},
      {{"A*", "B*"}, {"A* minimal", "B* after A* minimal"}},
      {{"A", "B*", "C*"}, {"A final", "B* after A minimal", "C* after B* minimal"}},
      {{"A*", "gone", "B", "C*"}, {"A*", "B after A* final", "C* after B minimal"}},
      {{"A", "B", "C", "off"}, {"A", "B after A", "C after B final"}},
      {{"A", "base"}, {"A final", "base final"}},
  };
  for (const auto& [names, expected] : cases) {
    // Empties the scene, so the cameras of the previous case are not drawn again.
    Testing::LoadScene(R"({"objects": []})");
    Stack(names);
    log.clear();
    Frame();
    EXPECT_EQ(log, expected);
    // Cameras in one stack share a submit. One of type Base is not drawn as part of another's
    // stack but on its own, which makes two.
    EXPECT_EQ(std::ranges::count(device.events, "submit"), names.back() == "base" ? 2 : 1);
  }
  EXPECT_THAT(app.Entries(), IsEmpty());
}

TEST_F(Pipeline, MinimalModeNeedsATargetThatCanBeDrawnInto) {
  const auto camera = Stack({"A*"})[0];
  Host::Texture flat({64, 64}), deep({.width = 64, .height = 64, .depthBits = 24});
  // Rules the screen out for minimal mode, because it then needs a blit. The flat texture is ruled
  // out for its lack of depth, so the third target alone gives "minimal".
  device.caps.needsSrgbBlit = true;
  for (Host::Texture* target : {static_cast<Host::Texture*>(nullptr), &flat, &deep}) {
    camera->target = target;
    Frame();
  }
  EXPECT_THAT(log, ElementsAre("A* final", "A* final", "A* minimal"));
}

TEST_F(Pipeline, NotificationsSurroundCamerasAndRequestsComeFirst) {
  Host::RenderEvents& events = Host::Graphics::Events();
  events.beginFrame.Add([&](auto&, auto&) { log.push_back("["); });
  events.endFrame.Add([&](auto&, auto&) { log.push_back("]"); });
  events.beginCamera.Add([&](auto&, Camera& camera) { log.push_back("<" + camera.Owner().Name()); });
  events.endCamera.Add([&](auto&, auto&) { log.push_back(">"); });
  // Made first, but its depth of 1 puts it last. Preview has the lower depth, -0.5 against 0.9,
  // yet comes after A: both have a whole part of 0, and A was made earlier.
  Stack({"Last"})[0]->depth = 1;
  const auto stack = Stack({"A", "B"});
  stack[0]->depth = 0.9f;
  const auto preview = Stack({"Preview"})[0];
  preview->kind = Host::CameraKind::Preview;
  preview->depth = -0.5f;

  const auto mirror = Stack({"Mirror"})[0];
  // Disabled, so it can appear in the log through a request alone.
  mirror->SetEnabled(false);
  // The condition accepts the stack of A. The mirror is asked for twice but drawn once, ahead of A
  // and inside A's notifications, and the request for the overlay B adds no drawing of its own.
  RenderRequestManager::AddRenderRequest(mirror, [&](Camera&, Camera& base) { return &base == stack[0].Get(); });
  RenderRequestManager::AddRenderRequest(mirror);
  RenderRequestManager::AddRenderRequest(stack[1]);
  Frame();
  EXPECT_EQ(Tessaroc::Join(log, " "),
            "[ <A Mirror final A > <B B after A final > <Preview Preview final > <Last Last final > ]");
  // The first drawing is the mirror's, and its base camera is the one it was drawn for, not
  // itself.
  EXPECT_EQ(&seen.at(0).baseCamera, stack[0].Get());
}

TEST_F(Pipeline, CamerasAreSizedByQualityTypeAndKnowTheNextOne) {
  Host::Screen::SetSize({2400, 1080});
  device.caps.name = "Zenith 640";
  assets.Add<GPURatingProfile>("Ratings", R"({"GPUGroup": [{"gpus": [{"name": "640", "rating": 0.5}]}]})");
  assets.Add<DeviceLevelProfile>("Levels", R"({"ratingProfile": "Ratings"})");
  KeshRenderPipelineGlobalSettings::UpdateGraphicsSettings(assets.Add<KeshRenderPipelineGlobalSettings>(
      "Global", R"({"deviceLevelProfile": "Levels", "decalLayerName1": "Mud"})"));
  // The first type has a baseline of 1280 * 720 pixels, which the rating of 0.5 halves to 460800;
  // 1024 by 448 is 458752, close to that and in steps of 16. The second takes 0.75 of 2400 by
  // 1080, which is 1800 by 810.
  asset->cameraQualityTypeSettings = {{true, 1, {1280, 720}, 0, {4096, 4096}}, {.resolutionScale = 0.75f}};
  DataOf(Stack({"A", "off", "B"})[2]).qualityType = 1;
  Frame();

  // Two entries, as the disabled camera is passed over. An ASSERT, because seen[1] is read below.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(glm::ivec3(seen[0].renderWidth, seen[0].renderHeight, seen[0].msaa), glm::ivec3(1024, 448, 4));
  const auto nextOf = [&](int i) {
    const NextCameraInformation& next = seen[i].nextCameraInfo;
    return glm::ivec4(next.renderWidth, next.renderHeight, next.msaa, next.attemptReduceSwitchRT);
  };
  // The camera after A is B, not the disabled one between them. B has none after it and gets the
  // size of the screen with one sample.
  EXPECT_EQ(nextOf(0), glm::ivec4(1800, 810, 4, 1));
  EXPECT_EQ(nextOf(1), glm::ivec4(2400, 1080, 1, 0));
  EXPECT_EQ(asset->decalLayerNames()[1], "Mud");
  EXPECT_EQ(asset->prefixedRenderingLayerMaskNames()[24], "24: Unused 24");
}

TEST_F(Pipeline, GlobalSettingsAreRememberedUntilReplacedOrDestroyed) {
  using Settings = KeshRenderPipelineGlobalSettings;
  // Held by the test and not by assets, so that it can be destroyed in the middle of the test.
  auto firstOwner = std::make_unique<Settings>();
  const Ref<Settings> first(firstOwner.get());
  const Ref<Settings> second = assets.Add<Settings>("Second");
  Settings::UpdateGraphicsSettings(first);
  // Written past UpdateGraphicsSettings, so the remembered instance stays the first. Updating with
  // that same instance again changes nothing and leaves the second in the host's settings.
  Host::Graphics::Settings().pipelineGlobalSettings = second;
  EXPECT_EQ(Settings::instance(), first);
  Settings::UpdateGraphicsSettings(first);
  EXPECT_EQ(Host::Graphics::Settings().pipelineGlobalSettings, Ref<Host::DataAsset>(second));
  // With the remembered instance gone, instance() falls back to what the host's settings hold.
  firstOwner.reset();
  EXPECT_EQ(Settings::instance(), second);
  Settings::UpdateGraphicsSettings({});
  EXPECT_FALSE(Host::Graphics::Settings().pipelineGlobalSettings);
  EXPECT_FALSE(Settings::instance());

  const Settings::Names light = second->lightLayerNames();
  second->lightLayerName[0] = "Sun";
  // Marks the names as outdated without rebuilding them: the old view still shows the old name.
  // The next call to lightLayerNames refills the same storage, so the view then reads "Sun". The
  // order of these checks matters.
  second->UpdateRenderingLayerNames();
  EXPECT_EQ(light[0], "");
  EXPECT_EQ(second->lightLayerNames().data(), light.data());
  EXPECT_EQ(light[0], "Sun");
}

TEST(RenderSize, FollowsTheRatingInStepsOfSixteen) {
  // The first row keeps the pixel count exactly, as 1440 * 640 equals 1280 * 720. The camera of
  // 1281 by 721 comes back unchanged, though neither side is a multiple of 16. A maximum of 0
  // still gives a usable size, down to 16 by 16.
  const struct {
    int64_t baseline;
    float rating;
    int64_t max;
    glm::ivec2 camera, expected;
  } cases[] = {
      {1280 * 720, 1, 10'000'000, {2400, 1080}, {1440, 640}},
      {1920 * 1080, 2, 10'000'000, {2400, 1080}, {2368, 1088}},
      {1920 * 1080, 2, 10'000'000, {1080, 2400}, {1072, 2400}},
      {1920 * 1080, 2, 10'000'000, {1281, 721}, {1281, 721}},
      {1280 * 720, 2, 0, {2400, 1080}, {224, 112}},
      {1280 * 720, 1, 0, {100, 50}, {16, 16}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeshRenderPipeline::GetRenderSize(1, c.baseline, c.rating, c.camera.x, c.camera.y, c.max), c.expected);
  }
}

TEST_F(Pipeline, ABrokenAssetWarnsAndFallsBack) {
  // Adds an empty entry at index 1, which the camera then asks for. The list passes the lenient
  // check, as index 0 is fine, and fails the strict one.
  asset->rendererDataList.push_back({});
  DataOf(Stack({"A"})[0]).SetRenderer(1);
  Frame();
  EXPECT_THAT(log, ElementsAre("A final"));
  EXPECT_THAT(Warnings(), testing::Each("Renderer at index 1 is missing, falling back to Default Renderer"));
  EXPECT_TRUE(asset->ValidateRendererDataList(false) && !asset->ValidateRendererDataList(true));

  // A changed asset makes the pipeline build its renderer again: two were created by now, and the
  // first was disposed.
  stub->MarkDirty();
  Frame();
  EXPECT_EQ(stub->created, 2);
  EXPECT_EQ(*stub->disposals, 1);

  log.clear();
  // The pipeline of the quality level goes before the one in the general settings, so this asset
  // without renderers is used and nothing is drawn.
  Host::Graphics::Settings().qualityLevels[0].pipeline = assets.Add<KeshRenderPipelineAsset>("Empty");
  Frame();
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(Warnings().back(), "Default Renderer is missing!");
  // The blitter's and the common materials', which the decal atlas asks for when the pipeline is made.
  EXPECT_THAT(app.Errors(), testing::AllOf(testing::Contains("Cannot create the material blit: its shader is missing"),
                                           testing::Each(testing::HasSubstr("its shader is missing"))));
}

TEST_F(Pipeline, ARendererThatThrowsEndsItsFrameOnly) {
  Stack({"A"});
  // Swaps in a callback that throws and keeps the working one for the second frame.
  const auto good =
      std::exchange(stub->record, [](auto&, auto&) -> ScriptableRendererOutput { throw Tessaroc::Error("x"); });
  Frame();
  EXPECT_EQ(app.Errors().size(), 1u);
  stub->record = good;
  // Draws normally again, and the device reports no problem, so the broken frame left nothing
  // behind that disturbs this one.
  Frame();
  EXPECT_THAT(log, ElementsAre("A final"));
  EXPECT_THAT(device.problems, IsEmpty());
}

TEST_F(Pipeline, ACameraCanBeDrawnOnItsOwnAndTheBlitterServesTheGame) {
  const auto camera = Stack({"A"})[0];
  // A disabled camera is not drawn by a frame, but an explicit call to RenderCamera still draws
  // it.
  camera->SetEnabled(false);
  Host::Graphics::RenderCamera(*camera);
  EXPECT_THAT(log, ElementsAre("A final"));

  Host::CommandBuffer cmd;
  cmd.SetTarget(Host::TextureView::BackBuffer());
  Blitter::BlitQuad(cmd, Host::GetBuiltInTexture(Host::BuiltInTexture::White), {}, {}, 3);
  context.Execute(cmd);
  const auto& draw = device.draws.at(0);
  // The quad goes through the second pass of the blit material with four vertices, and the 3
  // arrives as the mip level.
  EXPECT_EQ(glm::ivec3(draw.pass, draw.vertexCount, draw.values.Find("_BlitMipLevel")->AsFloat()), glm::ivec3(1, 4, 3));
}

TEST_F(Pipeline, CameraDataWarnsAboutItsStack) {
  const auto cameras = Stack({"A", "gone", "B", "gone"});
  // Drops both destroyed cameras in one go and reports them in a single warning. Asking an overlay
  // for its stack gives null and a warning as well.
  DataOf(cameras[0]).UpdateCameraStack();
  EXPECT_THAT(*DataOf(cameras[0]).cameraStack(), ElementsAre(cameras[2]));
  EXPECT_EQ(DataOf(cameras[2]).cameraStack(), nullptr);
  EXPECT_THAT(Warnings(),
              ElementsAre("A: 2 camera overlays no longer exists and will be removed from the camera stack.",
                          "B: This camera is of Overlay type. Only Base cameras can have a camera stack."));
}

TEST(CameraTypeNames, AValueThatIsNoTypeIsNamedBase) {
  EXPECT_EQ(CameraTypeUtility::GetName(CameraRenderType::Overlay), "Overlay");
  for (const int value : {2, 7, -1}) EXPECT_EQ(CameraTypeUtility::GetName(CameraRenderType(value)), "Base") << value;
}

TEST_F(Pipeline, DevicesGetALevelByRatingThenByMemory) {
  assets.Add<GPURatingProfile>("Ratings", R"({"GPUGroup": [
      {"nameContains": "Zenith", "gpus": [{"name": "6[0-9]0", "rating": 60}, {"name": "Zenith 5", "rating": 30}]},
      {"nameContains": "", "gpus": [{"name": "(", "rating": 99}, {"name": "Zen", "rating": 10}]}]})");
  const auto levels = assets.Add<DeviceLevelProfile>("Levels", R"({"ratingProfile": "Ratings", "otherwiseLevel": 7,
      "levelByRatings": [{"rating": 50, "level": 2}, {"rating": 20, "level": 1}],
      "levelByMemories": [{"memory": 3000, "level": 5}]})");
  // 640 fits "6[0-9]0", and its rating 60 reaches 50: level 2. 505 gets 30 through "Zenith 5" and
  // reaches 20: level 1. "Zenith 1" rates 10 at most, so its 4096 of memory decides: level 5. The
  // blank name has no rating and 2048 is below 3000, which leaves level 7.
  const std::tuple<const char*, int, int> cases[] = {
      {"Zenith 640", 0, 2}, {"Zenith 505", 0, 1}, {"Zenith 1", 4096, 5}, {"   ", 2048, 7}};
  for (const auto& [name, memory, level] : cases) EXPECT_EQ(levels->DetectLevel(name, memory).first, level) << name;
  // The pattern "(" cannot be compiled. It is reported once over all four lookups and does not
  // stop the other patterns.
  EXPECT_THAT(Warnings(), ElementsAre(testing::HasSubstr("is not valid")));

  // The selector reads the device's name when its object is instantiated, so the name has to be
  // set before that.
  device.caps.name = "Zenith 640";
  Testing::MakeTemplate(R"({"name": "Q", "components": [{"type": "Tessaroc.GraphicsQuality.QualitySelector",
      "fields": {"deviceLevelProfile": "Levels"}}]})",
                        assets.Resolver())
      ->Instantiate();
  EXPECT_EQ(Host::Graphics::Settings().Quality().name, "High");
  QualitySelector::SetQualityLevel("Ultra");
  EXPECT_EQ(Host::Graphics::Settings().qualityLevel, 0);
}

// Patterns and names come from data, so none may make the matcher nest deep enough to overflow a stack.
TEST_F(Pipeline, AGpuPatternMayIgnoreCaseAndNoPatternOrNameOverflowsTheStack) {
  const std::string longName = "Zenith " + std::string(100'000, '6');
  // 7 + 249 makes exactly 256 characters, the longest name that still gets a rating.
  const std::string longestName = "Zenith " + std::string(249, 'a');
  // No rating means that nothing matched or that the pattern or name was refused; a refusal also
  // warns. The rows sit on both sides of the limits: the pattern with 126 brackets on each side
  // has 255 characters and passes, 257 is refused; 100 repeats pass, while 30 times 30, or 900, is
  // too much.
  const struct {
    std::string pattern, name;
    std::optional<float> rating;
    const char* warning;
  } cases[] = {
      {"(?i)zenith 6[0-9]0", "ZENITH 640", 1.0f, nullptr},
      {"zenith", "Zenith 640", std::nullopt, nullptr},
      {"(?i)(?i)zenith", "Zenith 640", std::nullopt, "is not valid"},
      {"(a|b)*$", longestName, 1.0f, nullptr},
      {"(.*)*b", longestName, std::nullopt, nullptr},
      {"Zenith (6|7)*$", longName, std::nullopt, "is longer than 256 characters, and gets no rating"},
      {"(a?){100}$", longestName, 1.0f, nullptr},
      {std::string(126, '(') + "Z" + std::string(126, ')') + ".*", longestName, 1.0f, nullptr},
      {std::string(257, 'a'), "Zenith", std::nullopt, "is not valid: it is longer than 256 characters"},
      {std::string(20'000, '('), "Zenith", std::nullopt, "is not valid: it is longer than 256 characters"},
      {"(a?){1000}", "Zenith", std::nullopt, "is not valid: it repeats too much"},
      {"((a?){30}){30}", "Zenith", std::nullopt, "is not valid: it repeats too much"},
      {"[](a?){1000}]", "Zenith", std::nullopt, "is not valid: it repeats too much"},
      {"(a?){99999999999999999999}", "Zenith", std::nullopt, "is not valid: it repeats too much"},
      {"Zen(i)th\\1", "Zenith", std::nullopt, "is not valid: it holds \"\\1\": a backslash before a digit"},
      {"\\44444444444444444444", "Zenith", std::nullopt, "is not valid: it holds \"\\4\""},
      {"[\\44444444444444444444]", "Zenith", std::nullopt, "is not valid"},
      {"Zenith\\\\1|\\d{3}", "Zenith 640", 1.0f, nullptr},
      {"6{2}[0-9]{0,2}", "Zenith 660", 1.0f, nullptr},
  };
  for (const auto& [pattern, name, rating, warning] : cases) {
    // Cleared for each row, and the profile is made anew as well, so the warnings counted below
    // belong to this pattern.
    app.ClearEntries();
    GPURatingProfile profile;
    profile.GPUGroup = {{"", {{pattern, 1}}}};
    std::optional<float> found;
    // A matcher that recursed once per character would crash here instead of passing unnoticed on
    // a large stack. The result leaves the call through the captured variable.
    Testing::OnASmallStack([&] { found = profile.MatchDeviceName(name); });
    // Messages show the first 40 characters, as one pattern is 20000 long.
    EXPECT_EQ(found, rating) << pattern.substr(0, 40);
    const Lines warnings = Warnings();
    EXPECT_EQ(warnings.size(), warning ? 1u : 0u) << pattern.substr(0, 40);
    // A failed EXPECT lets the test go on, so an empty list has to be ruled out before its first
    // entry is read.
    if (warning && !warnings.empty()) {
      EXPECT_THAT(warnings[0], testing::HasSubstr(warning));
    }
  }
}

}  // namespace
