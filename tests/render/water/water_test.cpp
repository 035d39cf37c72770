#include "render/water/water.h"

#include <numbers>

#include "host/gfx/mesh_renderer.h"
#include "host/system/random.h"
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

using WaterSurface = Buoyancy;

// The seed of wave i + 1 draws wave i's numbers, and the size factor goes with the place in the list.
TEST_F(WaterSurface, HandsItsRendererSeededWavesTheirMeanAndItsColoursAndLeavesTheRandomNumbersAlone) {
  const auto renderer = Testing::Place<Host::MeshRenderer>("Water");
  const auto water = renderer->Owner().AddComponent<Water>();
  water->direction = 90;
  const auto wavesOf = [&](int seed) {
    water->randomSeed = seed;
    Host::Random::Seed(77);
    water->OnValidate();
    const float next = Host::Random::Range(0.f, 1.f);
    Host::Random::Seed(77);
    EXPECT_EQ(next, Host::Random::Range(0.f, 1.f));
    return std::vector(water->Waves().begin(), water->Waves().end());
  };
  const std::vector<Wave> later = wavesOf(5);
  const std::vector<Wave> earlier = wavesOf(4);
  for (int i = 0; i < 3; ++i) {
    const float ratio = (0.5f + 0.25f * i) / (0.75f + 0.25f * i);
    EXPECT_NEAR(later[i].amplitude, earlier[i + 1].amplitude * ratio, 1e-6f) << i;
    EXPECT_NEAR(later[i].wavelength, earlier[i + 1].wavelength * ratio, 1e-6f) << i;
    EXPECT_EQ(later[i].direction, earlier[i + 1].direction) << i;
  }

  const Host::PropertyBlock& values = renderer->properties;
  float mean = 0;
  for (const Wave& wave : earlier) mean += wave.amplitude / 4;
  EXPECT_FLOAT_EQ(values.Find("_MaxWaveHeight")->AsFloat(), mean);
  EXPECT_EQ(values.Find("_WaveCount")->AsFloat(), 4);
  EXPECT_EQ(values.Find("_WaveData")->AsVector(7), Host::Vec4(0, 0, earlier[3].peak, 0));
  EXPECT_LT(glm::distance(values.Find("_WaveDirection")->AsVector(), Host::Vec4(1, 0, 0, 0)), 1e-6f);
  EXPECT_LT(glm::distance(values.Find("_WaveBDirection")->AsVector(), Host::Vec4(0, 0, 1, 0)), 1e-6f);

  // The last texel of a row is short of the gradient's end.
  const std::span<const Host::Color> lut = values.Find("_DiffuseByFresnelTex")->AsTexture().Source()->Pixels();
  EXPECT_EQ(lut[127], Host::Color(Vec3(water->diffuseByFresnel.Evaluate(127 / 128.f)), 127 / 128.f));
  EXPECT_EQ(lut[255], Host::Color(Vec3(water->scatterGrad.Evaluate(127 / 128.f)), 1));
  water->SetEnabled(false);
  EXPECT_FALSE(renderer->properties.Find("_DiffuseByFresnelTex")->AsTexture());
}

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

constexpr double kGravity = 9.8;
constexpr double kPi = std::numbers::pi;

/// Where the water lies, and which way is up, at point 0 of a sampler of `waves`.
std::pair<Vec3, Vec3> Sample(std::span<const Wave> waves, glm::dvec2 point, float time, float baseY) {
  Vec3 at(static_cast<float>(point.x), 0, static_cast<float>(point.y)), water(0), normal(0);
  Sampler::HeightJob{waves, {&at, 1}, {&water, 1}, {&normal, 1}, time, {0, 1}, baseY}.Execute(0);
  return {water, normal};
}

/// The way a wave runs at a point: its heading, or away from its origin.
glm::dvec2 HeadingOf(const Wave& wave, glm::dvec2 point) {
  const double angle = wave.direction * kPi / 180;
  return wave.onmiDir > 0 ? glm::normalize(point - glm::dvec2(wave.origin))
                          : glm::dvec2(std::sin(angle), std::cos(angle));
}

// A lone wave is a trochoid: the water at rest at x0, with phase p = k (d . x0) - sqrt(g k) t, circles to
// x0 + (Q / k) cos p d at height A sin p, and the surface there rises by A k cos p for 1 - Q sin p along d. At crests,
// troughs and crossings the sampler's few corrections find that water for any wave; elsewhere only for a gentle one.
TEST_F(Buoyancy, ALoneWaveIsATrochoid) {
  constexpr float kTime = 2.3f;
  constexpr float kBase = 4;
  struct Case {
    Wave wave;
    int phasesPerTurn;
  };
  const std::array cases{
      Case{Wave(0.6f, 0, 8, {0, 0}, false, 0.5f), 4}, Case{Wave(1.5f, 120, 25, {0, 0}, false, 0.4f), 4},
      Case{Wave(0.4f, -35, 5, {0, 0}, false, 0.3f), 4}, Case{Wave(0.8f, 0, 12, {5, -3}, true, 0.5f), 4},
      Case{Wave(1, 60, 30, {0, 0}, false, 0.15f), 8}};
  for (const auto& [wave, phasesPerTurn] : cases) {
    const double k = 2 * kPi / wave.wavelength;
    const double omega = std::sqrt(kGravity * k);
    const glm::dvec2 heading = wave.onmiDir > 0 ? glm::dvec2(std::sin(0.7), std::cos(0.7)) : HeadingOf(wave, {});
    const glm::dvec2 start = wave.onmiDir > 0 ? glm::dvec2(wave.origin) : glm::dvec2(-heading.y, heading.x) * 3.7;
    for (int step = 0; step < phasesPerTurn; ++step) {
      const double phase = 2 * kPi * step / phasesPerTurn;
      const glm::dvec2 rest = start + heading * ((phase + omega * kTime) / k + 3 * wave.wavelength);
      const glm::dvec2 moved = heading * (wave.peak / k * std::cos(phase));
      const glm::dvec3 expected(moved.x, kBase + wave.amplitude * std::sin(phase), moved.y);
      const glm::dvec2 slope = -heading * (wave.amplitude * k * std::cos(phase));
      const glm::dvec3 up = glm::normalize(glm::dvec3(slope.x, 1 - wave.peak * std::sin(phase), slope.y));

      const auto [water, normal] = Sample(std::array{wave}, rest + moved, kTime, kBase);
      EXPECT_LT(glm::distance(glm::dvec3(water), expected), 2e-3) << wave.direction << " at " << phase;
      EXPECT_LT(glm::distance(glm::dvec3(normal), up), 2e-3) << wave.direction << " at " << phase;
    }
  }
}

// Several waves share the height, each with its amplitude over their number. A search over resting places finds the
// water that ends up above the point, as the sampler's few corrections do.
TEST_F(Buoyancy, SeveralWavesLiftTheWaterThatASearchFindsAboveThePoint) {
  const std::array waves{Wave(0.5f, 20, 7, {0, 0}, false, 0.5f), Wave(1.2f, -75, 19, {9, 9}, false, 0.4f),
                         Wave(0.3f, 160, 4, {0, 0}, false, 0), Wave(0.8f, 0, 11, {4, -6}, true, 0.5f)};
  const double count = waves.size();
  // Where the water resting at `rest` is at `time`, and how high.
  const auto carried = [&](glm::dvec2 rest, double time) {
    glm::dvec3 place(rest.x, 0, rest.y);
    for (const Wave& wave : waves) {
      const double k = 2 * kPi / wave.wavelength;
      const glm::dvec2 heading = HeadingOf(wave, rest);
      const glm::dvec2 from = wave.onmiDir > 0 ? rest - glm::dvec2(wave.origin) : rest;
      const double phase = k * glm::dot(heading, from) - std::sqrt(kGravity * k) * time;
      const glm::dvec2 moved = heading * (wave.peak / (k * count) * std::cos(phase));
      place += glm::dvec3(moved.x, wave.amplitude / count * std::sin(phase), moved.y);
    }
    return place;
  };
  for (int i = 0; i < 20; ++i) {
    const glm::dvec2 point(i % 5 * 7.3 - 15, i / 5 * 5.9 - 12);
    const float time = 0.37f * static_cast<float>(i);
    // Ever finer grids around the best resting place so far.
    glm::dvec2 best = point;
    for (double step = 0.05; step > 1e-7; step /= 10) {
      const glm::dvec2 centre = best;
      double missed = INFINITY;
      for (int x = -20; x <= 20; ++x) {
        for (int z = -20; z <= 20; ++z) {
          const glm::dvec2 rest = centre + glm::dvec2(x, z) * step;
          const glm::dvec3 place = carried(rest, time);
          const double miss = glm::distance(glm::dvec2(place.x, place.z), point);
          if (miss < missed) std::tie(missed, best) = std::tuple(miss, rest);
        }
      }
    }
    const glm::dvec3 found = carried(best, time);
    const auto [water, normal] = Sample(waves, point, time, 100);
    EXPECT_NEAR(water.y, found.y + 100, 2e-3) << i;
    EXPECT_LT(glm::distance(glm::dvec2(water.x, water.z), point - best), 2e-3) << i;
  }
}

TEST_F(Buoyancy, AnObjectThatChangesItsTypeFloatsOnItsNewPoints) {
  AddWater(2);
  const auto boat = Testing::Place<BuoyantObject>("Boat", {1, 5, 1});
  boat->buoyancySensity = 1;
  boat->buoyancyRegionOffset = {0, 0.5f, 0};
  app.StepFrames(4);
  EXPECT_NEAR(boat->Owner().Position().y, 2, 0.02f);
  boat->buoyantType = BuoyantObject::BuoyantType::TRIANGLE;
  app.StepFrames(4);
  EXPECT_EQ(boat->Heights().size(), 3u);
  EXPECT_NEAR(boat->Owner().Position().y, 2.5f, 0.02f);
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
