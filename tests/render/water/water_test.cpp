#include "render/water/water.h"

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

}  // namespace
