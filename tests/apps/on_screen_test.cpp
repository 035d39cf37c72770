#include <gmock/gmock.h>

#include <thread>

#include "boot/boot_fixture.h"
#include "host/system/screen.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

class OnScreen : public BootFixture {
 protected:
  OnScreen() { Install(); }

  /// Runs the player without a display, with these variables set.
  std::vector<std::string> Player(const std::vector<std::string>& variables,
                                  const std::vector<std::string>& options) const {
    std::vector<std::string> command{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    command.insert(command.end(), variables.begin(), variables.end());
    command.insert(command.end(),
                   {BuildPath("bin/player"), "--package", app.PackageFolder(), "--data", folder + "/played"});
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }
  std::vector<std::string> Player(const std::string& variable, const std::vector<std::string>& options) const {
    return Player(std::vector{variable}, options);
  }

  /// The tour of ./dev run, with the thread census preloaded, before which the sanitizers' runtime need not come. The
  /// software renderer draws on the main thread: its workers belong to the driver, which stays loaded to the end.
  Outcome Tour() const {
    return RunProgram(Player({"LD_PRELOAD=" + BuildPath("lib/thread_census.so"),
                              "ASAN_OPTIONS=verify_asan_link_order=0", "LP_NUM_THREADS=0"},
                             {"--click", "Set sail", "--quit-in", "Game", "--screenshot", folder + "/last.png"}));
  }

  /// Where the error dialog has its retry button, from the screen's top left corner.
  glm::ivec2 RetryButton() {
    EXPECT_EQ(Boot(), "(1)");
    const std::vector<Host::DrawItem> items = Host::BuildDrawList();
    const Host::Vec2 centre = std::ranges::find(items, "Retry", &Host::DrawItem::text)->frame.CentreOnScreen();
    return {centre.x, Host::Screen::Size().y - centre.y};
  }
};

TEST_F(OnScreen, WithoutADisplayTheGameIsPlayedThroughAndLeavesNoThreadBehind) {
  const Outcome outcome = Tour();
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, Not(HasSubstr("Error: ")));
  // One line for each step, in order. The tide table is that of the resources 1.0.1.
  std::vector<std::string> steps;
  for (const std::string_view line : Tessaroc::Split(outcome.output, '\n')) {
    if (line.starts_with("[voyage] ")) steps.emplace_back(line.substr(std::strlen("[voyage] ")));
  }
  EXPECT_THAT(
      steps,
      ElementsAre(MatchesRegex("Signed in as guest-[0-9a-f]+"), "Through the gate of " + server.Url("tcp", ""),
                  MatchesRegex("Given a berth at pier [0-9]+: \"Welcome ashore, captain guest-.*"),
                  "Updated the resources to 1.0.1", "Read the tide table: High water at 06:52 and 19:21, a spring tide",
                  "Setting sail for the open sea"));
  EXPECT_THAT(outcome.output, HasSubstr("Entered the scene Game\n  | The open sea\n  | Welcome ashore, captain"));
  EXPECT_THAT(Tessaroc::ReadTextFile(folder + "/last.png"), testing::StartsWith("\x89PNG"));
}

TEST_F(OnScreen, AStepThatFailsIsShownAndEndsTheTour) {
  Edit("package/Assets/Boot.morva", server.Url("tcp", ""), "tcp://127.0.0.1:1");
  const Outcome outcome = Tour();
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("  | Failed: The gate of tcp://127.0.0.1:1 refused with ConnectError"));
  EXPECT_THAT(outcome.output, Not(HasSubstr("Setting sail")));
}

TEST_F(OnScreen, WithoutADriverThePlayerSaysSoInOneLine) {
  const Outcome outcome = RunProgram(Player("__EGL_VENDOR_LIBRARY_DIRS=" + folder, {}));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, testing::MatchesRegex("player: OpenGL ES 3.1 is not available: [^\n]*\n"));
}

TEST_F(OnScreen, ARealClickOnRetryCompletesTheUpdate) {
  const std::string configuration = folder + "/cdn/wendril_android.json";
  Tessaroc::RenameFile(configuration, folder + "/withheld");
  const glm::ivec2 button = RetryButton();

  // The window fills this screen exactly.
  Process server({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"});
  std::string number;
  while (!Tessaroc::ParseNumber<int>(number)) number = server.ReadLine().value();
  const std::string display = "DISPLAY=:" + number;
  // The session-bus library that SDL loads leaks one buffer of its own.
  WriteFile(folder + "/leaks", "leak:libdbus-1.so\n");
  setenv("LSAN_OPTIONS", ("suppressions=" + folder + "/leaks").c_str(), 1);
  // Not a tour, which would end at the first error.
  Process player(Player(display, {}));
  while (!Tessaroc::Contains(player.ReadLine().value(), "hotfix_Failed")) continue;

  Tessaroc::RenameFile(folder + "/withheld", configuration);
  std::string handFailure;
  {
    // A hand that cannot click ends the player, so that the test fails at once with the reason.
    const std::jthread hand([&](const std::stop_token& stop) {
      try {
        while (!stop.stop_requested()) {
          RunTool({"env", display, "xdotool", "mousemove", std::to_string(button.x), std::to_string(button.y), "click",
                   "1", "sleep", "0.3"});
        }
      } catch (const std::runtime_error& error) {
        handFailure = error.what();
        player.Signal(SIGKILL);
      }
    });
    for (std::optional<std::string> line; (line = player.ReadLine()) && !Tessaroc::Contains(*line, "hotfix_start");) {
    }
  }
  ASSERT_EQ(handFailure, "");
  while (!Tessaroc::Contains(player.ReadLine().value(), "[module] EnterGame fini")) continue;
  player.Signal(SIGTERM);
  EXPECT_EQ(player.Wait(), 0) << player.ReadToEnd();
  server.Signal(SIGTERM);
  server.Wait();
}

}  // namespace
}  // namespace Testing
