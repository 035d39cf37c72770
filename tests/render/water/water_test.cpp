#include "render/water/water.h"

#include <numbers>

#include "host/gfx/mesh_renderer.h"
#include "render/graph/graph_fixture.h"
#include "render/water/buoyant_object.h"
#include "render/water/gerstner_waves_jobs.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::Ref;
using Host::Vec3;
namespace Sampler = GerstnerWavesJobs;

struct Buoyancy : testing::Test {
  static Ref<Water> AddWater(float level) {
    const auto water = Testing::Place<Host::MeshRenderer>("Water", {0, level, 0})->Owner().AddComponent<Water>();
    water->SetEnabled(false);
    water->buoyancy = true;
    water->SetEnabled(true);
    return water;
  }

  Testing::TestApp app;
};

TEST_F(Buoyancy, AnObjectSettlesWithoutADipAlsoAfterAnOlderWaterGoes) {
  const auto older = AddWater(0);
  AddWater(100);
  older->SetEnabled(false);
  const auto boat = Testing::Place<BuoyantObject>("Boat", {3, 101, 4});
  for (int frame = 0; frame < 100; ++frame) {
    app.Step();
    ASSERT_GT(boat->Owner().Position().y, 99.9f);
  }
  EXPECT_NEAR(boat->Owner().Position().y, 100, 0.05);
}

TEST_F(Buoyancy, AFullSamplerRefusesUntilAnOwnerLeaves) {
  AddWater(0);
  const std::vector points(3, Vec3(0));
  const auto join = [&](int owner) {
    Sampler::UpdateSamplePoints(points, owner);
    return Sampler::UpdateSamplePoints(points, owner);
  };
  for (int owner = 0; owner < 1365; ++owner) ASSERT_TRUE(join(owner));
  EXPECT_FALSE(join(5000));
  Sampler::RemoveSamplePoints(7);
  EXPECT_TRUE(join(5000));
  EXPECT_FALSE(join(5001));
}

TEST_F(Buoyancy, WavesWithoutHeightLengthOrHeadingLeaveTheWaterFlat) {
  const std::array waves{Wave(0, 0, 5, {0, 0}, false, 1), Wave(1, 0, 0, {0, 0}, false, 1),
                         Wave(1, 0, 5, {2, 3}, true, 1)};
  Vec3 point(2, 0, 3), height(0), normal(0);
  Sampler::HeightJob{waves, {&point, 1}, {&height, 1}, {&normal, 1}, 1, {0, 1}, 7}.Execute(0);
  EXPECT_EQ(height, Vec3(0, 7, 0));
  EXPECT_EQ(normal, Host::kUp);
}

/// The displacement and the normal of the water that the waves carry to a point.
std::pair<glm::dvec3, glm::dvec3> ReferenceSurface(std::span<const Wave> waves, glm::dvec2 point, double time) {
  const double count = waves.size();
  glm::dvec3 moved(0), normal(0);
  for (int round = 0; round < 3; ++round) {
    const glm::dvec2 guess = point - glm::dvec2(moved.x, moved.z);
    moved = normal = glm::dvec3(0);
    for (const Wave& wave : waves) {
      const double angle = glm::radians<double>(wave.direction);
      const double k = 2 * std::numbers::pi / wave.wavelength;
      const glm::dvec2 from = wave.onmiDir ? guess - glm::dvec2(wave.origin) : guess;
      const glm::dvec2 heading = wave.onmiDir ? glm::normalize(from) : glm::dvec2(std::sin(angle), std::cos(angle));
      const double phase = k * glm::dot(heading, from) - std::sqrt(9.8 * k) * time;
      const glm::dvec3 swing = glm::dvec3(heading.x, 0, heading.y) * std::cos(phase);
      moved += (swing * (wave.peak / k) + glm::dvec3(0, wave.amplitude * std::sin(phase), 0)) / count;
      normal += (glm::dvec3(0, 1 - wave.peak / count * std::sin(phase), 0) - swing * (k * wave.amplitude)) *
                double{wave.amplitude};
    }
  }
  return {moved, glm::normalize(normal)};
}

TEST_F(Buoyancy, HeightsAndNormalsMatchADoublePrecisionReference) {
  const std::array waves{Wave(0.5f, 20, 7, {0, 0}, false, 1), Wave(1.2f, -75, 19, {9, 9}, false, 0.6f),
                         Wave(0.3f, 160, 4, {0, 0}, false, 0), Wave(0.8f, 0, 11, {4, -6}, true, 0.9f)};
  for (int i = 0; i < 100; ++i) {
    Vec3 point(i % 10 * 7.3f - 30, i, i / 10 * 5.9f - 25), height(0), normal(0);
    const float time = 0.17f * i;
    Sampler::HeightJob{waves, {&point, 1}, {&height, 1}, {&normal, 1}, time, {0, 1}, 100}.Execute(0);
    const auto [moved, expectedNormal] = ReferenceSurface(waves, {point.x, point.z}, time);
    EXPECT_LT(glm::distance(glm::dvec3(height), moved + glm::dvec3(0, 100, 0)), 0.001) << i;
    EXPECT_LT(glm::distance(glm::dvec3(normal), expectedNormal), 0.001) << i;
  }
}

TEST_F(Buoyancy, ARollingObjectLeansWithTheWaveAtEveryHeading) {
  AddWater(0);
  // A wave that stands still, with its steepest slope across the origin.
  Sampler::Init(std::array{Wave(0.5f, 90, 10, {0, 0}, false, 0)}, 0, 0);
  const Vec3 normal = glm::normalize(Vec3(-0.1f * std::numbers::pi, 1, 0));
  for (const float heading : {0.f, 180.f}) {
    const auto boat = Testing::Place<BuoyantObject>("Boat");
    const Host::Quat level = Host::FromEuler({0, heading, 0});
    boat->enableRoll = true;
    boat->Owner().SetRotation(level);
    app.StepFrames(5);
    EXPECT_LT(glm::distance(boat->Owner().Up(), normal), 0.001f) << heading;
    EXPECT_LT(glm::distance(boat->Owner().Forward(), level * Host::kForward), 0.001f) << heading;
  }
}

}  // namespace
