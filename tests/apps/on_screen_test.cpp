#include <gmock/gmock.h>

#include <thread>

#include "boot/boot_fixture.h"
#include "host/system/screen.h"

namespace Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

class OnScreen : public BootFixture {
 protected:
  OnScreen() { Install(); }

  std::vector<std::string> Player(const std::string& variable, const std::vector<std::string>& options) const {
    std::vector<std::string> command{"env",
                                     "-u",
                                     "DISPLAY",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     variable,
                                     BuildPath("bin/player"),
                                     "--package",
                                     app.PackageFolder(),
                                     "--data",
                                     folder + "/played"};
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }

  /// Where the error dialog has its retry button, from the screen's top left corner.
  glm::ivec2 RetryButton() {
    EXPECT_EQ(Boot(), "(1)");
    const std::vector<Host::DrawItem> items = Host::BuildDrawList();
    const Host::Vec2 centre = std::ranges::find(items, "Retry", &Host::DrawItem::text)->frame.CentreOnScreen();
    return {centre.x, Host::Screen::Size().y - centre.y};
  }
};

TEST_F(OnScreen, WithoutADisplayTheExampleIsPlayedThroughAndTheDriverStaysSilent) {
  const Outcome outcome = RunProgram(
      Player("DISPLAY=", {"--click", "Set sail", "--quit-in", "Game", "--screenshot", folder + "/last.png"}));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, Not(HasSubstr("Error: ")));
  EXPECT_THAT(Tessaroc::ReadTextFile(folder + "/last.png"), testing::StartsWith("\x89PNG"));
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
  Process player(Player(display, {"--quit-in", "Login"}));
  while (!Tessaroc::Contains(player.ReadLine().value(), "hotfix_Failed")) continue;

  Tessaroc::RenameFile(folder + "/withheld", configuration);
  {
    const std::jthread hand([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        RunProgram({"env", display, "xdotool", "mousemove", std::to_string(button.x), std::to_string(button.y), "click",
                    "1", "sleep", "0.3"});
      }
    });
    while (!Tessaroc::Contains(player.ReadLine().value(), "hotfix_start")) continue;
  }
  const std::string output = player.ReadToEnd();
  EXPECT_EQ(player.Wait(), 0) << output;
  EXPECT_THAT(output, HasSubstr("Entered the scene Login"));
  server.Signal(SIGTERM);
  server.Wait();
}

}  // namespace
}  // namespace Testing
