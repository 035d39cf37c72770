#include <gmock/gmock.h>

#include "pipeline_pixels.h"
#include "render/water/buoyant_object.h"
#include "render/water/water.h"

namespace Testing {
namespace {

using Host::Vec3;

TEST_F(PipelinePixels, ADistortingCubeShowsWhatLiesBesideItByTheSlopeOfItsFaces) {
  AddSquare("KeshForward", 2000, {-2.4f, 0, 10}, {1, 0, 0, 1}).SetLocalScale({4, 4, 1});
  Host::Material glass(Host::Shader::Find("Scene/Distortion"));
  glass.Properties().SetFloat("_DistortionStrength", 0.1f);
  // Its two faces in view turn 45 degrees to the left and to the right: each looks a little over half a unit outwards.
  assets.AddCube("Glass", {0, 0, 5}, &glass)->Owner().SetRotation(Host::FromEuler({0, 45, 0}));
  app.StepFrames(2);

  EXPECT_EQ(PixelAt(-0.2f, 0), glm::ivec3(255, 0, 0));
  EXPECT_EQ(PixelAt(0.2f, 0), glm::ivec3(0, 0, 255));
  EXPECT_EQ(PixelAt(-0.2f, 1), glm::ivec3(0, 0, 255));
}

/// A plank that floats on water at -0.3, seen from above and in front through an orthographic camera.
struct FloatingPixels : PipelinePixels {
  static constexpr float kLevel = -0.3f;

  FloatingPixels() {
    camera->Owner().SetPosition({0, 3, -5});
    camera->Owner().SetRotation(Host::FromEuler({30, 0, 0}));
    plank = AddSquare("KeshForward", 2000, {0, kLevel, 0}, {1, 0, 0, 1}).AddComponent<BuoyantObject>();
    plank->Owner().SetLocalScale({1, 3, 0.02f});
    plank->buoyancySensity = 1;
  }

  /// A grid that is `size` wide, drawn with one of the example's shaders.
  Host::MeshRenderer& AddWater(const std::string& shader, int cells, float size) {
    grid = Host::Mesh::Grid(cells);
    material = std::make_unique<Host::Material>(Host::Shader::Find(shader));
    const auto renderer = Place<Host::MeshRenderer>("Water", {0, kLevel, 0});
    renderer->Owner().SetLocalScale({size, 1, size});
    renderer->mesh = grid.get();
    renderer->material = material.get();
    const auto water = renderer->Owner().AddComponent<Water>();
    water->SetEnabled(false);
    water->buoyancy = true;
    water->avgWaveHeight = 0.3f;
    water->avgWaveLength = 3;
    water->randomSeed = 7;
    water->SetEnabled(true);
    return *renderer;
  }

  /// Where the water hides the plank, at moments across a few periods of the waves.
  void ExpectPlankToMeetTheWaterWhereItFloats() {
    app.StepFrames(2);  // The sampler takes the plank's point in one frame and answers in the next.
    for (int moment = 0; moment < 5; ++moment) {
      app.Step(0.37);
      const Vec3 floating = plank->Owner().Position();
      const Vec3 view = glm::inverse(camera->Owner().Rotation()) * (floating - camera->Owner().Position());
      const float waterLine = 64 + view.y * 32;
      EXPECT_NEAR(LowestRedRow(), waterLine, 1.5f) << "at " << floating.y;
    }
  }

  static int LowestRedRow() {
    const auto pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
    for (int row = 0; row < 128; ++row) {
      const Color pixel = pixels[row * 256 + 128];
      if (pixel.r > 0.8f && pixel.g < 0.3f && pixel.b < 0.3f) return row;
    }
    return -1;
  }

  Host::Ref<BuoyantObject> plank;
  std::unique_ptr<Host::Mesh> grid;
  std::unique_ptr<Host::Material> material;
};

TEST_F(FloatingPixels, OnAWaterSurface) {
  AddWater("Scene/Water", 200, 20);
  ExpectPlankToMeetTheWaterWhereItFloats();
}

TEST_F(FloatingPixels, OnTheOcean) {
  data->oceanProjectGridEnabled = true;
  data->oceanLevel = kLevel;
  data->oceanWaveMaxHeight = 1;
  // Its shader places it; the bounds only keep it from being culled.
  AddWater("Scene/Ocean", 128, 1);
  grid->SetLocalBounds({{0, 0, 0}, Vec3(1e4f)});
  ExpectPlankToMeetTheWaterWhereItFloats();
}

}  // namespace
}  // namespace Testing
