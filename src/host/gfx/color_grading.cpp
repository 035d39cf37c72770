#include "host/gfx/color_grading.h"

#include "host/gfx/render_settings.h"

namespace Host::ColorGrading {
namespace {

/// The cone responses (CAT02) to the light that the controls say the scene was lit by.
Vec3 ConesOfIlluminant(float temperature, float tint) {
  constexpr float kD65X = 0.31271f;
  const float x = kD65X - temperature * 0.001f;
  const float daylightY = -3 * x * x + 2.87f * x - 0.275f;
  const float y = daylightY + tint * 0.0006f;
  const Vec3 xyz(x / y, 1, (1 - x - y) / y);
  return {glm::dot(xyz, {0.7328f, 0.4296f, -0.1624f}), glm::dot(xyz, {-0.7036f, 1.6975f, 0.0061f}),
          glm::dot(xyz, {0.0030f, 0.0136f, 0.9834f})};
}

/// The wheel's tint moves colour between the channels, and its offset alone changes the brightness.
Vec3 Push(Vec4 wheel, float tintStrength) {
  const Vec3 tint = SrgbToLinear(wheel);
  return (tint - glm::dot(tint, {0.2126f, 0.7152f, 0.0722f})) * tintStrength + wheel.w;
}

}  // namespace

Vec3 WhiteBalance(float temperature, float tint) {
  return ConesOfIlluminant(0, 0) / ConesOfIlluminant(temperature, tint);
}

LiftGammaGain PrepareLiftGammaGain(Vec4 liftWheel, Vec4 gammaWheel, Vec4 gainWheel) {
  return {Push(liftWheel, 0.2f), 1.f / glm::max(1.f + Push(gammaWheel, 0.75f), 0.001f), 1.f + Push(gainWheel, 0.75f)};
}

Vec3 PrepareTonalRange(Vec4 wheel) { return glm::max(Vec3(SrgbToLinear(wheel)) + wheel.w, 0.f); }

SplitToning PrepareSplitToning(Color shadows, Color highlights, float balance) {
  return {{Vec3(shadows), balance / 100}, highlights};
}

}  // namespace Host::ColorGrading
