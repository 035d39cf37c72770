#include <gmock/gmock.h>

#include <future>

#include "host/scene/built_in_resources.h"
#include "host/system/clock.h"
#include "host/system/frame_time.h"
#include "host/system/lifecycle.h"
#include "host/system/main_thread.h"
#include "host/system/platform.h"
#include "host/system/preferences.h"
#include "support/test_app.h"

namespace Host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Services : public testing::Test {
 protected:
  Testing::TestApp app;
};

TEST_F(Services, ASecondApplicationSharesOnlyWhatWasSaved) {
  SceneObject::Create("kept")->KeepAcrossScenes();
  Preferences::SetFloat("volume", 2);
  const std::string device = Platform::DeviceId();
  app.Step();
  MainThread::Post([] { FAIL(); });
  Lifecycle::RequestQuit(3);

  app.Restart();
  app.Step();
  EXPECT_FALSE(Scenes::Find("kept") || Lifecycle::QuitRequested());
  EXPECT_EQ(FrameTime::Count(), 1);
  EXPECT_EQ(Preferences::GetFloat("volume"), 2);
  EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
  EXPECT_EQ(Platform::DeviceId(), device);
}

TEST_F(Services, ConsoleListenersHearTheirThreadsButNotThemselves) {
  std::vector<std::string> heard;
  const Console::Listener listener = [&](const Console::Entry& entry) {
    heard.push_back(entry.text);
    Console::Log("echo");
  };
  Console::AddListener(Console::Source::MainThread, listener);
  Console::Log("main");
  std::thread([] { Console::Log("worker"); }).join();
  Console::RemoveListener(Console::Source::MainThread, listener);
  EXPECT_THAT(heard, ElementsAre("main"));
  EXPECT_THAT(app.Lines(Console::Kind::Plain), ElementsAre("main", "worker"));
}

TEST(ConsoleMarkup, IsShownInColourOnATerminalAndLeftOutElsewhere) {
  const struct {
    std::string_view text, coloured, plain;
  } cases[] = {
      {"<color=#b57d1d>[HotUpdate]:late</color>", "\x1b[38;2;181;125;29m[HotUpdate]:late\x1b[0m", "[HotUpdate]:late"},
      {"a <color=#ff000080>b <color=#00ff00>c</color> d</color> e",
       "a \x1b[38;2;255;0;0mb \x1b[38;2;0;255;0mc\x1b[38;2;255;0;0m d\x1b[0m e", "a b c d e"},
      {"<color=#b57d1d>never closed", "\x1b[38;2;181;125;29mnever closed\x1b[0m", "never closed"},
      {"<color=red>x</color> </color> 1 < 2 <b>", "<color=red>x</color> </color> 1 < 2 <b>",
       "<color=red>x</color> </color> 1 < 2 <b>"},
  };
  for (const auto& [text, coloured, plain] : cases) {
    EXPECT_EQ(Console::RenderMarkup(text, true), coloured) << text;
    EXPECT_EQ(Console::RenderMarkup(text, false), plain) << text;
  }
}

TEST_F(Services, SteppingTheClockWakesASleeperWhoCanPostBack) {
  bool woke = false;
  const std::jthread worker([&](std::stop_token stop) {
    if (Clock::SleepUntil(Clock::Monotonic() + 1h, stop)) MainThread::Post([&] { woke = true; });
    EXPECT_FALSE(Clock::SleepUntil(Clock::Monotonic() + 1000000h, stop));
  });
  EXPECT_TRUE(app.StepUntil([&] {
    Clock::Advance(10min);
    return woke;
  }));
}

TEST_F(Services, TheFirstFrameLastsWhatWasSteppedAlsoAfterARestart) {
  // Real time that reached the frozen clock would lengthen it, the more the busier the machine.
  std::vector<Clock::Duration> readings;
  for (int run = 0; run < 2; ++run, app.Restart()) {
    app.Step(0.5);
    EXPECT_NEAR(FrameTime::UnscaledDelta(), 0.5, 2e-6);
    readings.push_back(Clock::Monotonic());
  }
  EXPECT_EQ(readings[0], readings[1]);
}

TEST_F(Services, OpensOnlyWebAndStoreAddresses) {
  std::vector<std::string> opened;
  Platform::SetAddressOpener([&](const std::string& address) { opened.push_back(address); });
  for (const char* address : {"https://store.example/a b", "file:///bin/sh", "--help", ""})
    Platform::OpenAddress(address);
  EXPECT_THAT(opened, ElementsAre("https://store.example/a b"));
}

TEST_F(Services, BuiltInResourcesAreFoundWithoutTheirExtension) {
  Testing::WriteFile(app.PackageFolder() + "/Assets/Resources/ui/hint.txt", "\xEF\xBB\xBFhello");
  EXPECT_EQ(BuiltInResources::Load<FileAsset>("ui/hint")->Text(), "hello");
  EXPECT_FALSE(BuiltInResources::Load<Template>("ui/hint"));
  EXPECT_FALSE(BuiltInResources::Find("../First"));
}

}  // namespace
}  // namespace Host
