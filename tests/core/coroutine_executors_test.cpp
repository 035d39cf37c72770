/*
 * Runs short routines through CoRoutineExecutors and checks which of them reach their callback: a
 * routine that is stopped in time or throws does not. Routines run under a number form a group,
 * which StopAll ends by that number.
 */
#include "core/routines/coroutine_executors.h"

#include <gmock/gmock.h>

#include "base/errors.h"

#include "support/test_app.h"

namespace Framework::Utils {
namespace {

using Executors = CoRoutineExecutors;

Host::Routine OneFrame() { co_await Host::NextFrame(); }

Host::Routine FailNextFrame() {
  co_await Host::NextFrame();
  throw Tessaroc::Error("broken");
}

TEST(CoRoutineExecutors, GroupsStopApartAndOutliveSceneLoads) {
  Testing::TestApp app;
  std::string finished;
  // The letter is captured by copy because the outer call has returned by the time the callback
  // runs.
  const auto note = [&](char letter) { return [&finished, letter] { finished += letter; }; };
  Executors::Initialize();
  EXPECT_FALSE(Executors::Run(3, {}, note('n')).IsRunning());
  Executors::Run(OneFrame(), note('a'));
  Executors::StopAll();
  Executors::Run(OneFrame(), note('b'));
  Executors::Stop(Executors::Run(OneFrame(), note('c')));
  Executors::Run(7, OneFrame(), note('d'));
  Executors::Run(7, OneFrame(), note('e'));
  // Stop does not reach a routine that was run under a group number: f still finishes, unlike the
  // ungrouped c, hence bf.
  Executors::Stop(Executors::Run(8, OneFrame(), note('f')));
  Executors::StopAll(7);
  Executors::StopAll(3);

  Testing::LoadScene(R"({"objects": []})");
  app.StepFrames(2);
  EXPECT_EQ(finished, "bf");
  EXPECT_EQ(Host::Scenes::Find("__CoRoutineProxy")->GetComponents<Host::Component>().size(), 3u);
}

TEST(CoRoutineExecutors, ACallbackComesOnlyAfterARoutineThatEndsWell) {
  Testing::TestApp app;
  int callbacks = 0;
  Executors::Initialize();
  Executors::Run(FailNextFrame(), [&] { ++callbacks; });
  Executors::Run(5, FailNextFrame(), [&] { ++callbacks; });
  const Host::RoutineHandle plain = Executors::Run(OneFrame(), {});
  app.StepFrames(2);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(plain.IsRunning());
  EXPECT_EQ(app.Lines(Host::Console::Kind::Exception).size(), 2u);
}

}  // namespace
}  // namespace Framework::Utils
