/*
 * Draws through the pipeline on the OpenGL ES device and compares the back buffer with colours
 * worked out beforehand. One test only compiles shader variants; the others set up squares,
 * cameras or a profile, step the app and read pixels. The profile persists between steps, so the
 * order of overrides and expectations matters.
 */
#include <gmock/gmock.h>

#include "host/scene/built_in_resources.h"
#include "pipeline_pixels.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"

namespace Testing {
namespace {

TEST_F(PipelinePixels, EveryPassOfThePipelinesShadersCompiles) {
  const auto& shaders = asset->Resources().shaders;
  Host::Device& device = Host::Graphics::CurrentDevice();
  for (const auto& shader : {shaders.blitPS, shaders.rtClearPS, shaders.copyDepthPS, shaders.distortionPS,
                             shaders.materialErrorPS, shaders.rgClearPS, shaders.rgResolveDepthPS}) {
    device.WarmUp(device.Prepare(shader->Data()), {});
    // Each keyword is compiled alone, besides the plain variant; combinations are not covered.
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
  // Linear 0.2159 encodes to about 0.502, or 128 of 255. Left linear it would show 55, and encoded
  // twice about 188.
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
  // The same colour as the square two units above: its 0.5 is half the screen's height, 64 pixels
  // or two units.
  EXPECT_EQ(PixelAt(-1, -1), glm::ivec3(255, 0, 255));
  EXPECT_EQ(PixelAt(3, -1), glm::ivec3(0, 255, 0));
  EXPECT_EQ(PixelAt(3, 1), glm::ivec3(0, 0, 255));
}

TEST_F(PostPixels, DefaultGradingIsTheIdentityAndOneStopDoubles) {
  ExpectImage(camera->background);
  // Doubling happens in linear light: blue 0.6 is about 0.319 linear, doubled 0.637, which encodes
  // to 0.82, or 209 where it was 153.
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
