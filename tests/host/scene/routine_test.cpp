#include "host/scene/routine.h"

#include <gmock/gmock.h>

#include "base/scope_exit.h"
#include "host/system/frame_time.h"
#include "support/test_app.h"

namespace Host {
namespace {

class RoutineTest : public testing::Test {
 protected:
  void Note(const std::string& word) { story += word + std::to_string(FrameTime::Count()) + " "; }

  Routine Inner(Tessaroc::Action act) {
    const Tessaroc::ScopeExit release([this] { Note("released"); });
    co_await NextFrame();
    act();
    Note("inner");
  }

  Routine Outer(Tessaroc::Action act) {
    Note("start");
    co_await Inner(act);
    Note("outer");
    co_await Seconds(0.3f);
    Note("end");
  }

  Routine AtFrameEnds() {
    for (int i = 0; i < 3; ++i) {
      co_await EndOfFrame();
      Note("end");
    }
  }

  // Catches what a nested routine raised, and raises another.
  Routine Recover() {
    const Tessaroc::Action fail = [] { throw Tessaroc::IoError("boom"); };
    try {
      co_await Inner(fail);
    } catch (const Tessaroc::IoError&) {
    }
    throw Tessaroc::FormatError("worse");
  }

  void Play() {
    for (int i = 0; i < 6; ++i) app.Step(0.1);
  }

  std::string story;
  Testing::TestApp app;
  Ref<Component> host = SceneObject::Create("host")->AddComponent<Component>();
};

TEST_F(RoutineTest, ANestedRoutineCostsNoExtraFrame) {
  const RoutineHandle handle = host->StartRoutine(Outer({}));
  Play();
  EXPECT_EQ(story, "start0 inner1 released1 outer1 end4 ");
  EXPECT_FALSE(handle.IsRunning());
  handle.Stop();
}

TEST_F(RoutineTest, AStopFromInsideEndsTheWholeChain) {
  RoutineHandle handle;
  const Tessaroc::Action stops[] = {[&] { handle.Stop(); }, [&] { host->StopAllRoutines(); },
                                    [&] { host->Owner().DestroyNow(); }};
  for (const Tessaroc::Action& stop : stops) {
    story.clear();
    handle = host->StartRoutine(Outer(stop));
    Play();
    EXPECT_THAT(story, testing::MatchesRegex("start[0-9]+ inner[0-9]+ released[0-9]+ "));
  }
}

TEST_F(RoutineTest, DiesWithItsComponentAndReleasesWhatItHolds) {
  host->StartRoutine(Outer({}));
  host->DestroyNow();
  Play();
  EXPECT_EQ(story, "start0 released0 ");
}

TEST_F(RoutineTest, AnExceptionEndsTheChainAndIsLoggedOnceWithTheRoutineThatRaisedIt) {
  StartDetached(Outer([] { throw Tessaroc::IoError("boom"); }));
  Play();
  EXPECT_EQ(story, "start0 released1 ");
  EXPECT_THAT(
      app.Errors(),
      testing::ElementsAre(testing::MatchesRegex(R"(IoError: boom \(routine Host::.*RoutineTest::Inner\(.*\)\))")));

  // One of a component names its place as a hook's does.
  app.ClearEntries();
  host->StartRoutine(Outer([] { throw Tessaroc::IoError("boom"); }));
  host->StartRoutine(Recover());
  Play();
  EXPECT_THAT(app.Errors(),
              testing::ElementsAre(
                  testing::MatchesRegex(
                      R"(IoError: boom \(routine .*RoutineTest::Inner\(.*\) of Host.Component on "host".*\))"),
                  testing::MatchesRegex(
                      R"(FormatError: worse \(routine .*RoutineTest::Recover\(\) of Host.Component on "host".*\))")));
}

TEST_F(RoutineTest, EachEndOfFrameWaitTakesAFrame) {
  StartDetached(AtFrameEnds());
  Play();
  EXPECT_EQ(story, "end1 end2 end3 ");
}

}  // namespace
}  // namespace Host
