/*
 * Runs the building blocks of the render passes on a recording device and compares the recorded
 * events, draws and load actions. Sections are run by hand through Run, which fills a command
 * buffer and executes it, while code that needs a render graph is called inside Frame. The blend
 * weight of the blur is plain arithmetic and needs no fixture.
 */
#include "render/graph/graph_fixture.h"
#include "render/passes/copy_depth_pass.h"
#include "render/passes/full_screen_utils.h"
#include "render/passes/load_store_info.h"
#include "render/passes/mipmap_gaussian_blur.h"
#include "render/passes/sections.h"
#include "render/pipeline/camera_buffers.h"

namespace Testing {
namespace {

using Host::CameraClear;
using Host::LoadAction;
using testing::ElementsAre;
using testing::IsEmpty;

struct Passes : GraphFixture {
  // Checked once the test body is done, while the device of the base class still exists. EXPECT is
  // needed, since a fatal assertion cannot be used in a destructor.
  ~Passes() override { EXPECT_THAT(device.problems, IsEmpty()); }

  /// What the device is asked to do, after it has bound the screen.
  std::vector<std::string> Run(SectionBasedPass& pass, std::optional<std::span<const PassRequiredTexture>> textures) {
    // The screen is bound and flushed first, then the records are cleared, so the binding does not
    // show up in the result. The second execute is what brings the recorded section commands to
    // the device before its events are read.
    cmd.SetTarget(Host::TextureView::BackBuffer());
    context.ExecuteAndClear(cmd);
    device.ClearRecords();
    pass.sectionCollection.OnRender({context, cmd, *camera, context.Cull(*camera->GetCullingParameters()), textures});
    context.ExecuteAndClear(cmd);
    return device.events;
  }

  Host::Ref<Host::Camera> camera = Place<Host::Camera>("Camera");
  // Has two passes; the previous image is drawn with pass 0 when nothing is cleared and with pass
  // 1 when depth is.
  Host::Ref<Host::Material> copy = assets.AddMaterial("Copy", "[{}, {}]");
};

TEST_F(Passes, ACameraLoadsWhatItDoesNotClearOrCover) {
  struct Case {
    CameraClear clear;
    bool hasSky;
    bool hasPrevious;
    LoadAction color;
    LoadAction depth;
    bool copiesPrevious;
  };
  using enum LoadAction;
  const auto environment = Place<Host::Environment>("Environment");
  Frame([&] {
    // A sky covers the whole image, so colour need not be loaded, but without a sky material the
    // same mode has to clear. A previous image is taken over for the Depth mode alone, and it
    // covers the colour as well. With no previous image and nothing cleared, both buffers are
    // loaded.
    for (const Case& each : {Case{CameraClear::SolidColor, true, true, Clear, Clear, false},
                             Case{CameraClear::Skybox, true, true, DontCare, Clear, false},
                             Case{CameraClear::Skybox, false, true, Clear, Clear, false},
                             Case{CameraClear::Depth, true, true, DontCare, Clear, true},
                             Case{CameraClear::Nothing, true, false, Load, Load, false}}) {
      camera->clear = each.clear;
      environment->settings.sky = each.hasSky ? copy : nullptr;
      // The black texture merely serves as a valid handle for the previous colour; its content
      // plays no part.
      const LoadStoreInfo info(*camera, each.hasPrevious ? graph.DefaultResources().blackTexture : TextureHandle(), 1,
                               false, false);
      EXPECT_EQ(std::tuple(info.colorLoadAction, info.depthLoadAction, info.lastColorBuffer.IsValid()),
                std::tuple(each.color, each.depth, each.copiesPrevious));
    }
  });
}

TEST_F(Passes, SectionsReachTheDeviceInTheirOrder) {
  Place<Host::Environment>("Environment")->settings.sky = assets.AddMaterial("Sky", "[{}]");
  // The tag Vertex makes this cube one for the error section, which draws it with the first pass
  // of copy. Hence the last event, "draw Copy 0".
  assets.AddCube("Old", {0, 0, 5}, assets.AddMaterial("Old", R"([{"tag": "Vertex"}])"));
  SectionBasedPass pass("Mirror");
  pass.AddSection(std::make_shared<RGClearSection>(copy.Get()))
      .AddSectionIf(false, std::make_shared<RGSkySection>())
      .AddSection(std::make_shared<RGSkySection>())
      .AddSection(std::make_shared<MaterialErrorSection>(copy, Host::QueueRange()));
  EXPECT_THAT(Run(pass, std::nullopt), ElementsAre("clear color depth", "draw Sky 0", "draw Copy 0"));
}

TEST_F(Passes, TheClearSectionCarriesThePreviousImageOver) {
  SectionBasedPass pass("Clear");
  pass.AddSection(std::make_shared<RGClearSection>(copy.Get()));
  PassRequiredTextureBinder binder;
  // One place is reserved, the true condition adds a second and the false one adds none. Two calls
  // to Place therefore fit, and the third throws.
  binder.SetCount(1);
  binder.NumberOffIf(true);
  binder.NumberOffIf(false);
  binder.Place({}, "_Other");
  camera->clear = CameraClear::SolidColor;
  // Textures are given, but none is named _LastCameraColorBuffer, so the section does nothing, not
  // even the clear that the camera asks for.
  EXPECT_THAT(Run(pass, binder.RequiredTextures), IsEmpty());

  // The handles are empty throughout, so it is the name that lets the section act.
  binder.Place({}, "_LastCameraColorBuffer");
  EXPECT_THROW(binder.Place({}, "_Uncounted"), Tessaroc::ArgumentOutOfRangeError);
  for (const auto& [clear, event] :
       {std::pair(CameraClear::SolidColor, "clear color depth"), std::pair(CameraClear::Depth, "draw Copy 1"),
        std::pair(CameraClear::Nothing, "draw Copy 0")}) {
    camera->clear = clear;
    EXPECT_THAT(Run(pass, binder.RequiredTextures), ElementsAre(event));
  }
}

TEST_F(Passes, TheGameCanCopyDepthAndBlitFromAPassOfItsOwn) {
  struct Data {
    TextureHandle depth;
    TextureHandle screen;
    const Host::Material* copyDepth;
    const Host::Material* blit;
  };
  Frame([&] {
    auto builder = graph.AddRenderPass<Data>("Own");
    // Textures are declared to the builder here, before the render function uses them. The depth
    // buffer has 4 samples, and Execute is told the same number, which selects the keyword
    // _DEPTH_MSAA_4.
    builder.Data() = {builder.ReadWriteTexture(CameraBuffers::CreateDepthBuffer("Depth", graph, 8, 8, 24, 4, true)),
                      builder.WriteTexture(graph.ImportBackbuffer(Host::TextureView::BackBuffer())),
                      parameters.rgDepthResolve, copy.Get()};
    builder.SetRenderFunc([](Data& data, RenderGraphContext& pass) {
      CopyDepthPass::Execute(pass.cmd, data.depth, data.screen, data.copyDepth, 4);
      FullScreenUtils::Blit(pass.cmd, pass.defaultResources.whiteTexture, data.screen, true, {data.blit, nullptr, 1});
    });
  });
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_TRUE(device.draws[0].keywords.Has("_DEPTH_MSAA_4"));
  // Scale -1 with bias 1 turns the image upside down: v = 0 reads 1 and v = 1 reads 0.
  EXPECT_EQ(device.draws[1].values.Find("_ScaleBias")->AsVector(), Host::Vec4(1, -1, 0, 1));
}

TEST(BlendWeight, GrowsWithTheLevelAndStaysANumber) {
  using MipmapGaussianBlur::CalcBlendWeight;
  // The weight rises with the second argument and stops at 1, even for 100. A first argument of 0
  // gives 1 as well, not an infinity or a NaN.
  EXPECT_NEAR(CalcBlendWeight(1, 0), 0.0303f, 1e-4f);
  EXPECT_EQ(CalcBlendWeight(1, 2), 1);
  EXPECT_EQ(CalcBlendWeight(0, 0), 1);
  EXPECT_EQ(CalcBlendWeight(1, 100), 1);
}

}  // namespace
}  // namespace Testing
