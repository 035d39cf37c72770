/*
 * Builds small scenes, from JSON or by hand, steps the app through time and checks what the art
 * components did to positions, materials, image files and console lines. The fixture registers the
 * component types first, so that LoadScene can create them by name. When a test ends, the fixture
 * also requires that the app recorded no errors, so a test fails on an error it did not look for.
 */
#include <gmock/gmock.h>

#include "art/model2image.h"
#include "art/motion.h"
#include "art/register_types.h"
#include "art/scene_controls.h"
#include "base/file.h"
#include "host/gfx/mesh_renderer.h"
#include "host/gfx/render_settings.h"
#include "support/test_app.h"

namespace Art {
namespace {

using Host::SceneObject;
using testing::HasSubstr;

class ArtTest : public testing::Test {
 protected:
  ArtTest() { RegisterTypes(); }
  // The app is a member and is destroyed after this body, so its errors can still be read here.
  ~ArtTest() override { EXPECT_THAT(app.Errors(), testing::IsEmpty()); }

  Testing::TestApp app;
};

TEST_F(ArtTest, EachChildIsPhotographedOnceAndInOrder) {
  // The second child's name holds a slash and would lead out of the image folder; in the file name
  // the slash becomes an underscore, ".._Tree_img.png".
  Testing::LoadScene(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Host.Camera"}]},
    {"name": "Studio", "components": [{"type": "Art.Model2Image", "fields": {"_resWidth": 4, "_resHeight": 2}}],
     "children": [{"name": "Rock"}, {"name": "../Tree", "position": [5, 0, 0], "scale": [2, 3, 4]}]}]})");
  app.StepFrames(30);
  const std::string folder = app.PackageFolder() + "/AutoGenByModel2Image/";
  EXPECT_THAT(app.Lines(Host::Console::Kind::Plain),
              testing::ElementsAre(HasSubstr("saved Image(1/2) for " + folder + "Rock_img.png"),
                                   HasSubstr("saved Image(2/2) for " + folder + ".._Tree_img.png"),
                                   "====> [Model2Image] done total:2"));
  // The header gives the width, then the height, as 32-bit big-endian numbers.
  EXPECT_EQ(Tessaroc::ReadTextFile(folder + "Rock_img.png").substr(0, 24),
            std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x02", 24));
  EXPECT_FALSE(Host::Scenes::Find("Rock"));
  // The child began at (5, 0, 0) with scale (2, 3, 4): being photographed leaves it at the origin
  // with scale 1.
  EXPECT_EQ(Host::Scenes::Find("Studio")->Child(1).Position(), Host::Vec3(0));
  EXPECT_EQ(Host::Scenes::Find("Studio")->Child(1).LocalScale(), Host::Vec3(1));
  // Studio has two children, so 2 is the first index past the end.
  EXPECT_THROW(Host::Scenes::Find("Studio")->GetComponent<Model2Image>()->ActiveObj(2),
               Tessaroc::ArgumentOutOfRangeError);
}

TEST_F(ArtTest, ABounceRisesFallsAndSurvivesASpeedOfZero) {
  const auto bouncer = SceneObject::Create("bouncer")->AddComponent<RotateThis>();
  bouncer->move = true;
  bouncer->moveLength = 2;
  // One step is one second. With a length of 2 the object climbs 1 a second, turns at 2, comes
  // down to 0 and climbs again.
  for (const float height : {1, 2, 1, 0, 1}) {
    app.Step(1);
    EXPECT_NEAR(bouncer->Owner().Position().y, height, 1e-3);
  }
  // After five seconds the turning has come to a quarter turn beyond any full ones, so forward
  // points along x.
  EXPECT_NEAR(bouncer->Owner().Forward().x, 1, 1e-3);
  bouncer->SetSpeed(0);
  app.Step(1);
  // A speed of zero puts the object back at its start. A height got by dividing by the speed would
  // be infinite or not a number, and would fail here.
  EXPECT_EQ(bouncer->Owner().Position(), Host::Vec3(0));
}

TEST_F(ArtTest, TheBallGoesBackAndForth) {
  Testing::LoadScene(R"({"objects": [{"name": "p1", "position": [-3, 0, 0]}, {"name": "p2", "position": [3, 0, 0]},
    {"name": "ball", "components": [{"type": "Art.testBall", "fields": {"speed": [4, 8], "ac": [20, 40], "deDistance": 0.3,
     "hitPow": 3, "p1dir": [1, 0, 1], "p2dir": [-1, 0, 1]}}]}]})");
  // The leading space gives back() something to read that matches neither side. A side is noted
  // when the ball is beyond 2.5 from the middle and was last noted on the other side, so several
  // frames at one end count once.
  std::string visits = " ";
  for (int frame = 0; frame < 600; ++frame) {
    app.Step();
    const float x = Host::Scenes::Find("ball")->Position().x;
    if (const char side = x < 0 ? '1' : '2'; std::abs(x) > 2.5f && visits.back() != side) visits += side;
  }
  EXPECT_THAT(visits, testing::StartsWith(" 121212"));
}

TEST_F(ArtTest, ScrollingLeavesTheSharedMaterialAlone) {
  Host::Material shared;
  const auto wall = SceneObject::Create("wall");
  wall->AddComponent<Host::MeshRenderer>()->material = &shared;
  wall->AddComponent<BackgroundScroll>()->ScorllSpeed = {2, 0};
  app.Step(1);
  // The z of this vector is the offset along x: a speed of 2 for one second gives 2.
  EXPECT_NEAR(wall->GetComponent<Host::MeshRenderer>()->material->GetVector("_MainTex_ST").z, 2, 1e-3);
  // The renderer must have been given a material of its own, or all objects sharing this one would
  // scroll too.
  EXPECT_FALSE(shared.Find("_MainTex_ST"));
}

TEST_F(ArtTest, TheQualityDropDownKeepsToTheFirstThreeLevels) {
  const auto menu = SceneObject::Create("menu");
  const auto dropdown = menu->AddComponent<Host::DropDown>();
  menu->AddComponent<XSelectQualityTest>()->_dropdown = dropdown;
  app.Step();
  // Values are clamped to 0 to 2: 5 gives 2, -1 gives 0 and 1 stays. The console lines show the
  // value before clamping.
  for (const auto& [value, level] : {std::pair{5, 2}, {-1, 0}, {1, 1}}) {
    dropdown->onValueChanged(value);
    EXPECT_EQ(Host::Graphics::Settings().qualityLevel, level) << value;
  }
  EXPECT_THAT(app.Lines(Host::Console::Kind::Plain),
              testing::ElementsAre("OnValueChanged 5", "OnValueChanged -1", "OnValueChanged 1"));
}

}  // namespace
}  // namespace Art
