#include "host/ui/tween.h"

#include <gmock/gmock.h>

#include "host/system/frame_time.h"
#include "support/test_app.h"

namespace Host {
namespace {

class TweenTest : public testing::Test {
 protected:
  TweenTest() {
    sequence.Insert(0, Tween::LocalMove(object, {4, 0, 0}, 0.4f).SetEase(Ease::Linear))
        .Insert(0.4f, Tween::LocalMove(object, {0.1f, 0, 0}, 0.2f).SetEase(Ease::OutBack))
        .Insert(0, Tween::Scale(object, Vec3(5), 0.2f))
        .OnComplete([this] { ++completions; });
  }

  Testing::TestApp app;
  Ref<SceneObject> object = SceneObject::Create("object");
  Sequence sequence = Sequence::Create();
  int completions = 0;
};

TEST_F(TweenTest, PlaysOnScaledTimeAndEndsOnExactValues) {
  FrameTime::SetScale(0.5f);
  app.Step(0.2);
  EXPECT_NEAR(object->LocalPosition().x, 1, 0.02);
  EXPECT_NEAR(object->LocalScale().x, 4, 0.02);
  for (int i = 0; i < 7; ++i) app.Step(0.2);
  EXPECT_EQ(object->LocalPosition().x, 0.1f);
  EXPECT_EQ(object->LocalScale().x, 5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AKillWithCompletionJumpsToTheEnd) {
  sequence.Kill(true);
  app.Step(1);
  EXPECT_EQ(object->LocalPosition().x, 0.1f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndsSilentlyWithItsTarget) {
  object->DestroyNow();
  app.Step(1);
  EXPECT_FALSE(sequence.IsPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_THAT(app.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Host
