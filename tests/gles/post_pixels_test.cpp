/*
 * Measures single post-processing effects against colours on the screen, both where an effect must
 * show and where it must leave the picture alone. Each test fills a profile, places squares, steps
 * the app and then reads pixels, because a reading shows the last frame drawn. Squares have linear
 * colours, while the camera's background is already encoded for the screen, so only the former
 * pass through the conversion.
 */
#include <gmock/gmock.h>

#include "pipeline_pixels.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"

namespace Testing {
namespace {

using Host::LinearToSrgb;
using Host::Vec3;

Vec3 OnScreen(Color linear) { return Vec3(LinearToSrgb(linear)) * 255.f; }

// The limit of 4 levels out of 255 applies to the distance over all three channels together, not
// to each one.
MATCHER_P(Near, expected, "") { return glm::distance(Vec3(arg), Vec3(expected)) < 4; }

TEST_F(PostPixels, BloomAddsNothingBelowItsThresholdAndGlowsAboveIt) {
  profile.GetOrAdd<Bloom>().intensity.Override(10);
  const Color dim(0.3f, 0.3f, 0.3f, 1);
  AddSquare("KeshForward", 2000, {-3, 0, 5}, dim);
  AddSquare("KeshForward", 2000, {3, 0, 5}, {8, 8, 8, 1});
  app.Step();

  const Vec3 background = Vec3(camera->background) * 255.f;
  EXPECT_THAT(PixelAt(-3, 0), Near(OnScreen(dim)));
  // The square ends at -3.5, so this is about 3 pixels outside it, where even a faint bloom
  // multiplied by 10 would show.
  EXPECT_THAT(PixelAt(-3.6f, 0), Near(background));  // Its edge stays sharp.
  EXPECT_THAT(PixelAt(0, 1.5f), Near(background));
  const Vec3 beside = PixelAt(3.7f, 0);
  // The weakest channel must rise by 20 levels, so a glow in one colour alone does not pass.
  EXPECT_GT(std::min({beside.r - background.r, beside.g - background.g, beside.b - background.b}), 20)
      << beside.r << ' ' << beside.g << ' ' << beside.b;
}

TEST_F(PostPixels, OcclusionDarkensACornerAndNotAPlane) {
  // A wall ahead, seen from above, and then a floor that meets it.
  camera->orthographic = false;
  camera->Owner().SetPosition({0, 3, 0});
  camera->Owner().SetRotation(Host::FromEuler({35, 0, 0}));
  profile.GetOrAdd<HBAO>().Strength.Override(1);
  const Color grey(0.8f, 0.8f, 0.8f, 1);
  AddSquare("KeshForward", 2000, {0, 0, 6.5f}, grey).SetLocalScale({20, 20, 1});
  const auto seen = [&](Vec3 point) {
    const Host::Vec4 clip = camera->Projection() * camera->WorldToCamera() * Host::Vec4(point, 1);
    // Dividing by w gives -1 to 1 across the screen; PixelAt wants units of 32 pixels, and 256 x
    // 128 pixels are 4 and 2 of those on either side of the middle. This holds for the perspective
    // view too.
    const Host::Vec2 at = Host::Vec2(clip) / clip.w * Host::Vec2(4, 2);
    return PixelAt(at.x, at.y);
  };
  // The wall's front is at z = 6.5 - 0.5 = 6 and the floor's top will be at y = -1.5 + 0.5 = -1,
  // so two of the points lie 0.1 from the corner and `high` 2.5 above it.
  const Vec3 nearCorner(0, -0.9f, 6), high(0, 1.5f, 6), onFloor(0, -1, 5.9f);

  // The wall alone first: seen at a slant, it must not occlude itself, and this shows that the
  // later darkening comes from the floor.
  app.Step();
  EXPECT_THAT(seen(nearCorner), Near(OnScreen(grey)));
  EXPECT_THAT(seen(high), Near(OnScreen(grey)));

  AddSquare("KeshForward", 2000, {0, -1.5f, 0}, grey).SetLocalScale({20, 1, 12});
  app.Step();
  EXPECT_THAT(seen(high), Near(OnScreen(grey)));
  EXPECT_LT(seen(nearCorner).r, OnScreen(grey).r - 15);
  EXPECT_LT(seen(onFloor).r, OnScreen(grey).r - 15);
}

TEST_F(PostPixels, EveryVariantOfTheCompositeDrawsAndKeepsTheMiddleOfAFlatImage) {
  Host::Texture grey({.width = 4, .height = 4}, "Grey");  // Grain of no strength, and even dirt.
  grey.SetPixels(std::vector<Color>(16, Color(0.5f)));
  const std::pair<const char*, std::function<void(Host::VolumeProfile&)>> kVariants[] = {
      {"chromatic aberration",
       [](auto& effects) { effects.template GetOrAdd<ChromaticAberration>().intensity.Override(1); }},
      {"film grain",
       [&](auto& effects) {
         FilmGrain& grain = effects.template GetOrAdd<FilmGrain>();
         grain.type.Override(FilmGrainLookup::Custom);
         grain.texture.Override(&grey);
         grain.intensity.Override(1);
       }},
      {"barrel", [](auto& effects) { effects.template GetOrAdd<LensDistortion>().intensity.Override(0.5f); }},
      {"pincushion", [](auto& effects) { effects.template GetOrAdd<LensDistortion>().intensity.Override(-0.5f); }},
      {"lens dirt",
       [&](auto& effects) {
         Bloom& bloom = effects.template GetOrAdd<Bloom>();
         bloom.intensity.Override(10);
         bloom.dirtTexture.Override(&grey);
         bloom.dirtIntensity.Override(1);
       }},
  };
  const auto volume = Host::Scenes::Find("Volume")->GetComponent<Host::Volume>();
  for (const auto& [name, setUp] : kVariants) {
    SCOPED_TRACE(name);
    // A fresh profile for each variant keeps the effects from piling up.
    Host::VolumeProfile effects;
    setUp(effects);
    volume->profile = &effects;
    ExpectImage(camera->background);
  }
  // The last variant's profile is already destroyed here, so the volume must not go on pointing to
  // it.
  volume->profile = &profile;
}

TEST_F(PostPixels, TonemappingBendsHighValuesBelowWhite) {
  AddSquare("KeshForward", 2000, {-2, 0, 5}, {0.5f, 0.5f, 0.5f, 1});
  AddSquare("KeshForward", 2000, {2, 0, 5}, {2, 2, 2, 1});
  struct Case {
    TonemappingMode mode;
    float half, two;  // What 0.5 and 2 become.
  };
  for (const auto [mode, half, two] :
       {Case{TonemappingMode::None, 0.5f, 1}, Case{TonemappingMode::Neutral, 0.4472f, 0.8944f},
        Case{TonemappingMode::ACES, 0.6163f, 0.9149f}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // GetOrAdd finds the same component on each round, so the new mode replaces the last one.
    // Neutral, for example, turns 0.5 into 0.4472, which shows as about 178 instead of 188.
    profile.GetOrAdd<Tonemapping>().mode.Override(mode);
    app.Step();
    EXPECT_THAT(PixelAt(-2, 0), Near(OnScreen(Color(half))));
    EXPECT_THAT(PixelAt(2, 0), Near(OnScreen(Color(two))));
  }
}

}  // namespace
}  // namespace Testing
