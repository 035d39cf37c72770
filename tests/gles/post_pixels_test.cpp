#include <gmock/gmock.h>

#include "pipeline_pixels.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"

namespace Testing {
namespace {

using Host::LinearToSrgb;
using Host::Vec3;

Vec3 OnScreen(Color linear) { return Vec3(LinearToSrgb(linear)) * 255.f; }

MATCHER_P(Near, expected, "") { return glm::distance(Vec3(arg), Vec3(expected)) < 4; }

TEST_F(PostPixels, BloomAddsNothingBelowItsThresholdAndGlowsAboveIt) {
  profile.GetOrAdd<Bloom>().intensity.Override(10);
  const Color dim(0.3f, 0.3f, 0.3f, 1);
  AddSquare("KeshForward", 2000, {-3, 0, 5}, dim);
  AddSquare("KeshForward", 2000, {3, 0, 5}, {8, 8, 8, 1});
  app.Step();

  const Vec3 background = Vec3(camera->background) * 255.f;
  EXPECT_THAT(PixelAt(-3, 0), Near(OnScreen(dim)));
  EXPECT_THAT(PixelAt(-3.6f, 0), Near(background));  // Its edge stays sharp.
  EXPECT_THAT(PixelAt(0, 1.5f), Near(background));
  const Vec3 beside = PixelAt(3.7f, 0);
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
    const Host::Vec2 at = Host::Vec2(clip) / clip.w * Host::Vec2(4, 2);
    return PixelAt(at.x, at.y);
  };
  const Vec3 nearCorner(0, -0.9f, 6), high(0, 1.5f, 6), onFloor(0, -1, 5.9f);

  app.Step();
  EXPECT_THAT(seen(nearCorner), Near(OnScreen(grey)));
  EXPECT_THAT(seen(high), Near(OnScreen(grey)));

  AddSquare("KeshForward", 2000, {0, -1.5f, 0}, grey).SetLocalScale({20, 1, 12});
  app.Step();
  EXPECT_THAT(seen(high), Near(OnScreen(grey)));
  EXPECT_LT(seen(nearCorner).r, OnScreen(grey).r - 15);
  EXPECT_LT(seen(onFloor).r, OnScreen(grey).r - 15);
}

}  // namespace
}  // namespace Testing
