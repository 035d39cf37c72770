#include <gmock/gmock.h>

#include "backends/gles/gles_device.h"
#include "host/scene/built_in_resources.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"
#include "render/renderers/scene_rig.h"

namespace Testing {
namespace {

using Host::Color;

constexpr std::string_view kFlat = R"(
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
void main() { gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1); }
#else
uniform vec4 color;
out vec4 result;
void main() { result = color; }
#endif
)";

class PipelinePixels : public testing::Test, protected SceneRig {
 protected:
  PipelinePixels() {
    Host::Graphics::SetDevice(Host::Gles::CreateDevice(Host::Gles::CreateOffscreenContext()));
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->background = {0, 0, 1, 1};
  }
  ~PipelinePixels() override { EXPECT_THAT(app.Errors(), testing::IsEmpty()); }

  /// One unit is 32 pixels.
  Host::SceneObject& AddSquare(const std::string& tag, int queue, Host::Vec3 position, Color color) {
    const std::string name = Tessaroc::Format("Flat{0}", m_materials.size());
    const std::string folder = app.PackageFolder() + "/Assets/Resources/Shaders/";
    WriteFile(folder + "source.glsl", kFlat);
    WriteFile(folder + name + ".asset", Tessaroc::Format(R"({{"type": "Host.Shader", "fields": {{"name": "{0}",
        "queue": {1}, "passes": [{{"tag": "{2}", "source": "Shaders/source.glsl"}}]}}}})",
                                                         name, queue, tag));
    Host::Material& material = *m_materials.emplace_back(std::make_unique<Host::Material>(Host::Shader::Find(name)));
    material.Properties().SetVector("color", color);
    return assets.AddCube(name, position, &material)->Owner();
  }

  static glm::ivec3 PixelAt(float x, float y) {
    const auto pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
    return glm::round(pixels[static_cast<int>(64 + y * 32) * 256 + static_cast<int>(128 + x * 32)] * 255.f);
  }

 private:
  std::vector<std::unique_ptr<Host::Material>> m_materials;
};

TEST_F(PipelinePixels, EveryPassOfThePipelinesShadersCompiles) {
  const auto& shaders = asset->Resources().shaders;
  Host::Device& device = Host::Graphics::CurrentDevice();
  for (const auto& shader : {shaders.blitPS, shaders.rtClearPS, shaders.copyDepthPS, shaders.distortionPS,
                             shaders.materialErrorPS, shaders.rgClearPS, shaders.rgResolveDepthPS}) {
    device.WarmUp(device.Prepare(shader->Data()), {});
    for (const std::string& keyword : shader->Data().keywords) {
      Host::KeywordSet keywords;
      keywords.Set(keyword, true);
      device.WarmUp(shader->Data(), keywords);
    }
  }
}

TEST_F(PipelinePixels, AStackReachesTheScreenUprightAndEncodedOnce) {
  CameraData().PostProcessEnabled = false;
  data->opaquePassMSAA = 4;
  AddSquare("KeshForward", 2000, {-3, 1, 5}, {0.2159f, 0, 0, 1});
  AddSquare("Transparent", 3000, {-3, 1, 8}, Color(1));  // Hidden, if the depth was resolved.
  AddSquare("ForwardBase", 2000, {-1, 1, 5}, Color(1));
  AddSquare("ScreenDistortion", 3000, {-1, -1, 5}, {0, 0.5f, 0, 0});
  AddSquare("DefaultUnlit", 3000, {3, -1, 5}, {0, 1, 0, 1}).SetLayer(kUiLayer);
  for (const bool halfSize : {true, false}) {
    const auto overlay = AddUiCamera(halfSize);
    overlay->orthographic = true;
    overlay->orthographicSize = 2;
  }
  app.StepFrames(2);

  EXPECT_NEAR(PixelAt(-3, 1).r, 128, 2);
  EXPECT_EQ(PixelAt(-1, 1), glm::ivec3(255, 0, 255));
  EXPECT_EQ(PixelAt(-1, -1), glm::ivec3(255, 0, 255));
  EXPECT_EQ(PixelAt(3, -1), glm::ivec3(0, 255, 0));
  EXPECT_EQ(PixelAt(3, 1), glm::ivec3(0, 0, 255));
}

struct PostPixels : PipelinePixels {
  PostPixels() {
    CameraData();
    camera->clear = Host::CameraClear::SolidColor;
    camera->background = {0.2f, 0.4f, 0.6f, 1};
    Place<Host::Volume>("Volume")->profile = &profile;
  }

  void ExpectImage(Color color) {
    app.Step();
    const Host::Vec3 drawn = PixelAt(0, 0);
    EXPECT_LT(glm::distance(drawn, Host::Vec3(color) * 255.f), 5) << drawn.r << ' ' << drawn.g << ' ' << drawn.b;
  }

  Host::VolumeProfile profile;
};

TEST_F(PostPixels, DefaultGradingIsTheIdentityAndOneStopDoubles) {
  ExpectImage(camera->background);
  profile.GetOrAdd<ColorAdjustments>().postExposure.Override(1);
  ExpectImage(Host::LinearToSrgb(2.f * Host::SrgbToLinear(camera->background)));
}

TEST_F(PostPixels, AFlatImageBelowTheBloomThresholdComesThroughEveryPass) {
  profile.GetOrAdd<GaussianBlur>().sampleScale.Override(3);
  profile.GetOrAdd<DepthOfField>().blur.Override(2);
  profile.GetOrAdd<Bloom>().intensity.Override(10);
  profile.GetOrAdd<HBAO>().Strength.Override(1);
  CameraData().NeedAlphaChannel = true;  // Half floats, which lose less on the way through the pyramids.
  ExpectImage(camera->background);
}

}  // namespace
}  // namespace Testing
