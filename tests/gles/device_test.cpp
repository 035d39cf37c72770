/*
 * Draws with small GLSL shaders on an offscreen GLES context and reads the pixels back, to check
 * how the device passes values, tests depth, resolves samples, runs kernels and reports broken
 * shaders. A test records state into the fixture's command buffer, Cover draws a full-screen quad
 * with the given fragment code, and Read flushes what is left before it fetches the pixels. The
 * last two tests paint a canvas by raising the frame event themselves.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "backends/canvas/canvas_painter.h"
#include "backends/gles/gles_device.h"
#include "host/gfx/command_buffer.h"
#include "host/gfx/render_context.h"
#include "host/system/screen.h"
#include "support/test_app.h"

namespace Host {
namespace {

// Vertices 0 to 3 land on (-1,-1), (-1,1), (1,1) and (1,-1), which is one quad over the whole
// target. The text stops after #else, so the fragment code and an #endif must follow, as Cover
// adds them.
constexpr const char* kCover = R"(
#ifdef VERTEX
uniform float depth;
void main() { gl_Position = vec4(gl_VertexID < 2 ? -1 : 1, gl_VertexID % 3 == 0 ? -1 : 1, depth, 1); }
#else
)";

class GlesTest : public testing::Test {
 protected:
  GlesTest() { Graphics::SetDevice(Gles::CreateDevice(Gles::CreateOffscreenContext())); }
  // Runs while app still exists, and fails a test that leaves an error in the console. A test that
  // provokes one must clear the entries first.
  ~GlesTest() override { EXPECT_THAT(app.Errors(), testing::IsEmpty()); }

  // Wraps the GLSL source in a shader asset with one pass. The resolver hands back the source file
  // for whatever address is asked, so "s" is just a filler. The pass text is pasted in front of
  // "source" and therefore has to end with a comma. Both assets stay owned by the assets list
  // until the fixture goes.
  Ref<Shader> MakeShader(const std::string& source, const std::string& pass = {}) {
    const Ref<Asset> file = assets.emplace_back(ReadAsset("source.glsl", Tessaroc::ToBytes(source))).get();
    const std::string json =
        R"({"type": "Host.Shader", "fields": {"name": "Test", "keywords": ["HALF"], "passes": [{)" + pass +
        R"("source": "s"}]}})";
    return Ref(assets
                   .emplace_back(
                       ReadAsset("Test.asset", Tessaroc::ToBytes(json), [=](const std::string&) { return file; }))
                   .get())
        .As<Shader>();
  }

  // The material is local and the recorded draw points to it, so the commands are executed before
  // it goes out of scope.
  void Cover(const std::string& fragment, const std::string& pass = {}) {
    const Material material(MakeShader(kCover + fragment + "\n#endif", pass));
    commands.DrawProcedural(Mat4(1), &material, 0, Topology::Quads, 4);
    context.ExecuteAndClear(commands);
  }

  std::vector<Color> Read(TextureView view) {
    context.ExecuteAndClear(commands);
    context.Submit();
    return context.ReadPixels(view);
  }

  Testing::TestApp app;
  std::vector<std::unique_ptr<Asset>> assets;
  RenderContext& context = RenderContext::Get();
  CommandBuffer commands;
  Texture target{{.format = PixelFormat::R32G32B32A32_SFloat, .depthBits = 24}};
};

TEST_F(GlesTest, ValuesArriveAsTheTypesThatTheShaderDeclares) {
  const std::array<Vec4, 2> lights{Vec4(1), Vec4(20)};
  const Buffer table(BufferKind::Structured, 2, 4);
  commands.Upload(table, Tessaroc::Bytes{0, 0, 0, 0, 9, 0, 0, 0});
  commands.SetGlobal("Table", BufferRange(table));
  commands.SetGlobal("lights", std::span<const Vec4>(lights));
  commands.SetGlobal("count", 3.0f);
  commands.SetGlobal("scale", 2);
  // These bits are a NaN as a float, so they have to arrive unchanged rather than go through
  // arithmetic.
  commands.SetGlobal("mask", std::bit_cast<float>(0xFFFFFFFFu));
  commands.SetKeyword("HALF", true);
  commands.SetTarget(target);
  Cover(R"(
      layout(std140) uniform Lights { int count; vec4 lights[4]; };
      layout(std140) uniform Named { float scale; } named;
      layout(std430, binding = 1) readonly buffer Table { uint words[]; };
      uniform float scale, mask, unset;
      uniform sampler2D noTexture;
      out vec4 result;
      void main() {
        result = vec4(float(count) * named.scale, lights[1].x + lights[3].x + unset, float(words[1]) * scale / 2.0,
                      floatBitsToUint(mask) & 255u);
        result.x += texture(noTexture, vec2(0)).x;
      #ifdef HALF
        result.y /= 2.0;
      #endif
      })");
  EXPECT_EQ(Read(target)[0], Color(6, 10, 9, 255));
}

// Clip depth 0.0 is stored as 0.5 and 0.8 as 0.9, and the nearer one must survive the second draw.
// In layer 1 the reference 0.4 then passes and 0.6 fails; had 0.9 replaced 0.5, both would pass.
// Layer 0, which nothing was drawn to, and the unbound map both count as lit.
TEST_F(GlesTest, DepthIsTestedKeptAndCompared) {
  Texture shadows(
      {.slices = 2, .dimension = TextureDimension::Tex2DArray, .format = PixelFormat::None, .depthBits = 16});
  TextureView second = shadows;
  second.slice = 1;
  commands.SetTarget(second);
  for (const float depth : {0.0f, 0.8f}) {
    commands.SetGlobal("depth", depth);
    Cover("void main() {}");
  }
  commands.SetTarget(target);
  commands.SetGlobalTexture("map", shadows);
  Cover(R"(uniform sampler2DArrayShadow map, noMap;
      out vec4 lit;
      void main() {
        lit = vec4(texture(map, vec4(0, 0, 1, 0.4)), texture(map, vec4(0, 0, 1, 0.6)), texture(map, vec4(0, 0, 0, 0.6)), texture(noMap, vec4(0, 0, 0, 0.6)));
      })");
  EXPECT_EQ(Read(target)[0], Color(1, 0, 1, 1));
}

// The two pixels hold 0 and 1. Sampled at the middle, the texture's own Point filter would give
// one of them, while the pass's Bilinear gives their mean, 0.5.
TEST_F(GlesTest, AMultisampledTargetIsResolvedWhenSampledAndAPassMayBringItsOwnFilter) {
  Texture edges({.width = 2, .samples = 4, .filter = FilterMode::Point});
  commands.SetTarget(edges);
  commands.ClearTargets(kClearColor, Color(0));
  Cover("out vec4 result; void main() { result = vec4(floor(gl_FragCoord.x)); }");
  commands.SetTarget(target);
  commands.SetGlobalTexture("image", edges);
  Cover("uniform sampler2D image; out vec4 result; void main() { result = texture(image, vec2(0.5)); }",
        R"("reads": [{"name": "image", "filter": "Bilinear"}], )");
  EXPECT_NEAR(Read(target)[0].r, 0.5f, 0.01f);
}

// One group of two along x and two groups along z give the cells x 0 to 1 and z 0 to 1. Reading
// slice 1 must show z as 1 in both.
TEST_F(GlesTest, AKernelWritesALayerOfAnImage) {
  Texture grid({.width = 2,
                .slices = 2,
                .dimension = TextureDimension::Tex3D,
                .format = PixelFormat::R32G32B32A32_UInt,
                .randomWrite = true});
  const Ref<Shader> kernel = MakeShader(R"(layout(local_size_x = 2) in;
      layout(rgba32ui, binding = 0) writeonly uniform uimage3D cells;
      void main() { imageStore(cells, ivec3(gl_GlobalInvocationID), uvec4(gl_GlobalInvocationID, 7)); })");
  commands.SetComputeValue(*kernel, "cells", TextureView(grid));
  commands.Dispatch(*kernel, 0, {1, 1, 2});
  TextureView back = grid;
  back.slice = 1;
  EXPECT_THAT(Read(back), testing::ElementsAre(Color(0, 0, 1, 7), Color(1, 0, 1, 7)));
}

TEST_F(GlesTest, ABrokenShaderIsReportedWithItsNameAndDrawsNothing) {
  commands.SetTarget(target);
  commands.ClearTargets(kClearColor, Color(3));
  Cover("void main() { oops; }");
  EXPECT_EQ(Read(target)[0], Color(3));
  EXPECT_THAT(app.Errors(), testing::ElementsAre(testing::StartsWith("[gles] pass 0 of \"Test\": FRAGMENT:")));
  // The error was expected, so it is removed before the fixture's destructor looks for errors.
  app.ClearEntries();
}

TEST_F(GlesTest, TheCanvasIsPaintedUprightWithItsText) {
  std::filesystem::copy(Testing::SourcePath("examples/game/package/Assets/Resources"),
                        app.PackageFolder() + "/Assets/Resources", std::filesystem::copy_options::recursive);
  Screen::SetSize({200, 100});
  Testing::LoadScene(R"({"objects": [{"name": "canvas", "components": [{"type": "Host.Canvas"}], "children": [
    {"name": "top", "components": [{"type": "Host.UiRect", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                   {"type": "Host.Image", "fields": {"color": [1, 0.5, 0, 1], "cornerRadius": 20}}]},
    {"name": "text", "components": [{"type": "Host.UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}},
                                    {"type": "Host.Text", "fields": {"text": "Ag 更新", "alignment": "Left"}}]}]}]})");
  CanvasPainter::Create();
  const auto camera = SceneObject::Create("camera")->AddComponent<Camera>();
  Graphics::Events().beginFrame(context, {camera});
  commands.SetTarget(TextureView::BackBuffer());
  commands.ClearTargets(kClearAll, Color(0, 0, 0, 1));
  context.ExecuteAndClear(commands);
  context.DrawRenderers({.culling = &context.Cull(*camera->GetCullingParameters()), .passTags = {"DefaultUnlit"}});

  // Rows run from the bottom up. Row 75 of 100 lies in the image's upper half, and the first pixel
  // of row 99 is the top left corner, which the radius of 20 cuts away to the clear colour.
  const std::vector<Color> pixels = Read(TextureView::BackBuffer());
  EXPECT_LT(glm::distance(pixels[75 * 200 + 100], Color(1, 0.5f, 0, 1)), 0.01f);
  EXPECT_EQ(pixels[99 * 200], Color(0, 0, 0, 1));
  // Sums the blue of the lower 50 rows, where the text is, between two columns. Left-aligned text
  // has to leave ink near the left and none in the right half.
  const auto inkBetween = [&](int left, int right) {
    float ink = 0;
    for (int i = 0; i < 50 * 200; ++i) ink += i % 200 >= left && i % 200 < right ? pixels[i].b : 0;
    return ink;
  };
  EXPECT_GT(inkBetween(40, 90), 100);
  EXPECT_EQ(inkBetween(100, 200), 0);
}

}  // namespace
}  // namespace Host

namespace Host {
namespace {

// Painting twice must give one warning, and the title's Chinese and Korean must give none. A new
// text on the same object is reported again, with its own first character that the font lacks.
TEST_F(GlesTest, ATextThatTheFontCannotDrawIsNamedOnceInAWarning) {
  std::filesystem::copy(Testing::SourcePath("examples/game/package/Assets/Resources"),
                        app.PackageFolder() + "/Assets/Resources", std::filesystem::copy_options::recursive);
  Testing::LoadScene(R"({"objects": [{"name": "canvas", "components": [{"type": "Host.Canvas"}], "children": [
    {"name": "notice", "components": [{"type": "Host.UiRect"}, {"type": "Host.Text", "fields": {"text": "Ag مرحبا"}}]},
    {"name": "title", "components": [{"type": "Host.UiRect"}, {"type": "Host.Text", "fields": {"text": "Ag 更新 한국"}}]}]}]})");
  CanvasPainter::Create();
  const auto camera = SceneObject::Create("camera")->AddComponent<Camera>();
  // The painter does its work on this event, so raising it stands for a frame without drawing one.
  const auto paint = [&] { Graphics::Events().beginFrame(context, {camera}); };
  const std::string warning = R"("canvas/notice" shows a text that the font cannot draw, from U+0645 on: "Ag مرحبا")";

  paint();
  paint();
  EXPECT_THAT(app.Lines(Console::Kind::Warning), testing::ElementsAre(warning));
  Scenes::Find("canvas/notice")->GetComponent<Text>()->text = "שלום";
  paint();
  EXPECT_THAT(app.Lines(Console::Kind::Warning),
              testing::ElementsAre(warning, testing::HasSubstr("from U+05E9 on: \"שלום\"")));
}

}  // namespace
}  // namespace Host
