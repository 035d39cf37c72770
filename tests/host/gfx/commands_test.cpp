/*
 * Records commands, submits them through the render context to a device that keeps a list of draws
 * and problems, and compares that list with what was recorded. Submitting clears the command
 * buffer, so a test can record and submit in several rounds, while targets, keywords and global
 * values carry over from one round to the next. Misuse shows up as text in the device's problems,
 * not as an exception.
 */
#include "host/gfx/recording_device.h"
#include "host/gfx/render_context.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace {

using namespace Host;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Commands : testing::Test {
  void Submit() {
    RenderContext::Get().ExecuteAndClear(cmd);
    RenderContext::Get().Submit();
  }

  Testing::TestApp app;
  // Members are built in this order: the device is installed after the app and before the
  // materials and textures that are created with it.
  RecordingDevice& device = RecordingDevice::Install();
  Testing::TestAssets assets;
  Ref<Material> plain = assets.AddMaterial("Plain", "[{}, {}]", R"({"_A": 1, "_B": 1, "_C": 1})");
  // `_Source` is read in each variant, `_Extra` only when the keyword X is on.
  Ref<Material> copy = assets.AddMaterial("Copy", R"([{"reads": ["_Source", {"name": "_Extra", "anyOf": ["X"]}]}])");
  Texture target{{.width = 64, .height = 32, .mips = true}, "Target"};
  Texture other{{.width = 64, .height = 32}, "Other"};
  CommandBuffer cmd;
};

TEST_F(Commands, ValuesAreCopiedWhenRecordedAndLookedUpFromTheBlockOutwards) {
  PropertyBlock block;
  block.SetFloat("_A", 4);
  plain->Properties().SetFloat("_A", 3);
  plain->Properties().SetInteger("_B", 3);
  std::vector<Vec4> array(3, Vec4(7));
  // The globals are the last resort. `_A` is 4 from the block, `_B` 3 from the material, `_C` 1
  // from the material's default, and only `_D`, which the material lacks, takes the global 2.
  for (const std::string name : {"_A", "_B", "_C", "_D"}) cmd.SetGlobal(name, 2.f);
  cmd.SetGlobal("_Array", std::span<const Vec4>(array));
  // These bits are a NaN. They must arrive unchanged, so the test compares bits, as a NaN equals
  // nothing, and exempts the name from the device's check for finite values.
  cmd.SetGlobal("_Mask", std::bit_cast<float>(0x7F800001u));
  device.AllowNonFinite("_Mask");
  cmd.SetTarget(target);
  // Pass -1 draws each pass of the material, here two.
  cmd.DrawTriangle(plain.Get(), -1, &block);
  // Changed after recording but before the submit, so neither 9 may show up in the draw.
  block.SetFloat("_A", 9);
  array[2] = Vec4(9);
  Submit();

  ASSERT_EQ(device.draws.size(), 2u);
  const PropertyBlock& seen = device.draws[1].values;
  EXPECT_EQ(Vec4(seen.Find("_A")->AsFloat(), seen.Find("_B")->AsFloat(), seen.Find("_C")->AsFloat(),
                 seen.Find("_D")->AsFloat()),
            Vec4(4, 3, 1, 2));
  EXPECT_EQ(seen.Find("_Array")->AsVector(2), Vec4(7));
  EXPECT_EQ(std::bit_cast<uint32_t>(seen.Find("_Mask")->AsFloat()), 0x7F800001u);
  EXPECT_THAT(device.problems, IsEmpty());
}

TEST_F(Commands, StatePersistsAcrossSubmitsAndBindingResetsTheViewport) {
  TextureView mip = target;
  mip.mip = 2;
  // Set before the target on purpose: binding replaces it with the full size of mip 2, which is 64
  // / 4 by 32 / 4, or 16 by 8.
  cmd.SetViewport({1, 1, 2, 2});
  cmd.SetTarget(mip);
  cmd.SetKeyword("K", true);
  Submit();
  // This round binds no target and sets no keyword, so both must come from the submit before.
  cmd.DrawTriangle(plain.Get(), 0);
  Submit();
  EXPECT_EQ(device.draws.at(0).viewport, Rect(0, 0, 16, 8));
  EXPECT_EQ(device.draws[0].colors.at(0).mip, 2);
  EXPECT_TRUE(device.draws[0].keywords.Has("K"));
}

TEST_F(Commands, ResourcesLiveUntilTheSubmitWhichClosesWhatIsOpen) {
  auto source = std::make_unique<Texture>();
  source->SetPixels(std::array{Color(1)});
  Targets targets{.colorCount = 1};
  targets.colors[0] = {target, LoadAction::Clear, StoreAction::Store, {1, 0, 0, 1}};
  // Neither the sample nor the pass is ended here; the submit has to close both without a problem.
  cmd.BeginSample("never closed");
  cmd.BeginNativePass(targets);
  cmd.SetGlobalTexture("_Source", *source);
  cmd.DrawTriangle(copy.Get(), 0);
  // Destroyed between recording and submit, which the recorded commands must outlast.
  source.reset();
  Submit();
  EXPECT_THAT(device.problems, IsEmpty());
  // The last pixel holds the clear colour although a draw followed: the device notes draws without
  // shading pixels.
  EXPECT_EQ(RenderContext::Get().ReadPixels(target).at(64 * 32 - 1), Color(1, 0, 0, 1));

  // `_Source` still names the destroyed texture from the first round, and this time the use is
  // reported.
  cmd.SetTarget(other);
  cmd.DrawTriangle(copy.Get(), 0);
  Submit();
  EXPECT_THAT(device.problems, ElementsAre("a destroyed texture is used"));
}

TEST_F(Commands, TheRecordingDeviceReportsMisuse) {
  const Texture multisampled({.width = 64, .height = 32, .format = PixelFormat::None, .depthBits = 24, .samples = 4});
  const Texture empty({.width = 0});
  const Texture half({.format = PixelFormat::R16_SFloat});
  const Buffer buffer(BufferKind::Structured, 2, 4, "Small");
  device.caps.Forbid(PixelFormat::R16_SFloat, FormatUsage::Render);
  const auto draw = [&](TextureView source) {
    cmd.SetGlobalTexture("_Source", source);
    cmd.SetTarget(target);
    cmd.DrawTriangle(copy.Get(), 0);
  };
  // The target is cleared but its content is not stored, so reading it afterwards counts as
  // undefined again.
  const auto discard = [&] {
    Targets targets{.colorCount = 1};
    targets.colors[0] = {other, LoadAction::Clear, StoreAction::DontCare};
    cmd.SetTargets(targets);
  };
  // Each case pairs a part of the expected message with the recording that causes it. The buffer
  // holds 2 * 4 = 8 bytes, so an upload of 12 runs past its end, and "Plain" has only the passes 0
  // and 1.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"undefined", [&] { draw(other); }},
      {"undefined", [&] { discard(), draw(other); }},
      {"while it is a target", [&] { draw(target); }},
      {"_Extra: it is unbound", [&] { cmd.SetKeyword("X", true), draw({}); }},
      {"sample counts", [&] { cmd.SetTarget(target, multisampled); }},
      {"no size", [&] { cmd.SetTarget(empty, {}); }},
      {"cannot be a colour target", [&] { cmd.SetTarget(half); }},
      {"no pass 2", [&] { cmd.DrawTriangle(plain.Get(), 2); }},
      {"no bytes 0 to 12", [&] { cmd.Upload(buffer, Tessaroc::Bytes(12)); }},
      {"_Broken is not finite", [&] { cmd.SetGlobal("_Broken", NAN); }},
  };
  for (const auto& [problem, record] : cases) {
    // Without this, a problem left from an earlier case could satisfy a later one.
    device.ClearRecords();
    record();
    Submit();
    EXPECT_THAT(device.problems, testing::Contains(HasSubstr(problem)));
  }
}

TEST_F(Commands, ProjectionsFollowTheDevice) {
  // Taken once, before the device's traits change, so the adjustment has to happen when the
  // matrices are applied.
  const Mat4 projection = Testing::Place<Camera>("Camera")->Projection();
  const auto project = [&](TextureView into, float distance) {
    cmd.SetViewProjection(Mat4(1), projection);
    cmd.SetTarget(into);
    Submit();
    // A point one unit up and `distance` ahead, as the camera looks along negative z.
    const Vec4 clip = RenderContext::Get().Globals().Find("morva_MatrixVP")->AsMatrix() * Vec4(0, 1, -distance, 1);
    return Vec3(clip) / clip.w;
  };
  EXPECT_NEAR(project(target, 0.3f).z, -1, 1e-5);
  // Depth now runs from 1 at the near plane to 0 at the far one, and y is flipped for textures but
  // not for the back buffer.
  device.caps.reversedDepth = device.caps.originAtTop = true;
  EXPECT_NEAR(project(target, 0.3f).z, 1, 1e-5);
  EXPECT_NEAR(project(target, 1000).z, 0, 1e-5);
  EXPECT_LT(project(target, 5).y, 0);
  EXPECT_GT(project(TextureView::BackBuffer(), 5).y, 0);
}

TEST_F(Commands, ShadersAreFoundByNameWhileTheyAreLoaded) {
  EXPECT_EQ(Shader::Find("Plain"), plain->GetShader());
  // Another asset under the same name takes the shader's place, after which the shader is no
  // longer found.
  assets.Add<Texture>("Plain");
  EXPECT_FALSE(Shader::Find("Plain"));
  // A 2 by 2 texture needs four pixels, and only two are given.
  EXPECT_THROW(assets.Add<Texture>("Bad", R"({"width": 2, "height": 2, "pixels": [[1,1,1,1], [0,0,0,0]]})"),
               Tessaroc::FormatError);
}

}  // namespace
