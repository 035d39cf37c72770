/*
 * Runs the built player as a separate process against a small package in a temporary folder and
 * judges it by its exit code, its output and the log it leaves. The fixture writes a package
 * before each test; a test may then edit its files as text before it starts the player. Play
 * covers a short headless run, while the tests that need other arguments, or must act while the
 * player is running, build the command themselves. The exit codes expected are 0 for a run that
 * completes, 1 for a broken package or a tour that gives up, and 2 for bad arguments.
 */
#include <gmock/gmock.h>

#include <sys/syscall.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "base/file.h"
#include "base/text.h"
#include "support/process.h"
#include "support/test_app.h"

namespace Testing {
namespace {

class Player : public testing::Test {
 protected:
  // The members are constructed before this body runs, so folder already exists here although it
  // is declared further down.
  Player() {
    WritePackage(folder / "package");
    // A configuration with no appender and no root level; the test of the fatal signal puts one
    // that logs to a file in its place.
    WriteFile(folder / "package/Assets/Resources/log4net.xml", "<log4net/>");
  }

  // The frame count is text, not a number, so that a test can also pass one the player must
  // refuse, such as "-1". The default of 2 lets the run end by itself.
  Outcome Play(const std::string& frames = "2") {
    return RunProgram({BuildPath("bin/player"), "--package", folder / "package", "--data", folder / "data",
                       "--headless", "--frames", frames});
  }

  // The package and the player's data lie side by side in here. The test framework makes a new
  // fixture for each test, so no test sees the data of another.
  TempFolder folder;
};

TEST_F(Player, RunsAPackageAndRefusesBadArguments) {
  EXPECT_EQ(Play().exitCode, 0);
  EXPECT_EQ(Play("-1").exitCode, 2);
  // Without --package there is nothing to run, which counts as a bad argument (2) and not as a
  // broken package (1).
  EXPECT_EQ(RunProgram({BuildPath("bin/player")}).exitCode, 2);
}

// The accepted forms are an IPv6 address in brackets, an IPv4 address with a port, and a name
// without one. Port 1 passes here, while "a:0" is among the refused addresses in the test of
// broken packages.
TEST_F(Player, TakesAddressesOfEachForm) {
  const std::string path = folder / "package/settings.json";
  // The new sections go in front of the "layers" key. The replacement ends with that key again, so
  // the value that follows it in the file keeps its name and the JSON stays valid.
  WriteFile(path, Tessaroc::ReplaceAll(Tessaroc::ReadTextFile(path), "\"layers\"",
                                       R"("cdn": {"master": "[::1]:8080", "backup": "cdn-2.example"},
                                          "servers": {"dev3": "tcp://127.0.0.1:7100", "qa0": "tcp://[::1]:1"},
                                          "layers")"));
  const Outcome outcome = Play();
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

TEST_F(Player, ATourThatRunsOutOfTimeSaysWhatItWasWaitingFor) {
  // Both runs are told to quit in Game and both stay in First. A click that is still to be made is
  // reported ahead of the scene, so the first case names the text and the second, without clicks,
  // names the scene.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--click", "Set sail"}, R"(waiting for the text "Set sail"; the scene First is active)"},
      {{}, "waiting for the scene Game; the scene First is active"},
  };
  for (const auto& [clicks, waiting] : cases) {
    // With a limit of 0 the tour gives up before it can get anywhere, so the test needs no real
    // waiting and the message can be compared with a fixed "0 s".
    std::vector<std::string> command{BuildPath("bin/player"), "--package",  folder / "package", "--data",
                                     folder / "data",         "--headless", "--quit-in",        "Game",
                                     "--time-limit",          "0"};
    command.insert(command.end(), clicks.begin(), clicks.end());
    const Outcome outcome = RunProgram(command);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, testing::HasSubstr("The tour gave up after 0 s " + waiting));
  }
}

/// The lines of a backtrace that name their function.
int NamedFrames(const std::string& report) {
  // Counts a frame if a letter or an underscore follows the address: "  #2 0x4f10 main" counts, "
  // #2 0x4f10 /lib/x.so" or a bare address does not. The match begins with the newline before the
  // frame, so a frame on the very first line of the report would be missed.
  static const std::regex kNamedFrame(R"(\n  #\d+ 0x[0-9a-f]+ [A-Za-z_][^\n]*)");
  return static_cast<int>(std::distance(std::sregex_iterator(report.begin(), report.end(), kNamedFrame), {}));
}

TEST_F(Player, AFatalSignalIsReportedOnTheConsoleAndInTheLogFileAndEndsThePlayer) {
  WriteFile(folder / "package/Assets/Resources/log4net.xml", R"(<log4net>
    <appender name="file" type="Tessaroc.Log4NetForMorva.Runtime.MorvaDefaultLogFileAppender">
      <layout><conversionPattern value="%message"/></layout>
    </appender>
    <root><level value="WARN"/><appender-ref ref="file"/></root>
  </log4net>)");
  // The text "ready" is the sign that the scene is up: the headless player prints it as "  |
  // ready", the line the loop below waits for.
  WriteFile(folder / "package/Assets/First.morva", R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Host.Canvas"}, {"type": "Host.UiRect"}, {"type": "Host.Text", "fields": {"text": "ready"}}]}]})");
  // No --frames here: the player has to be still running when the signal is sent.
  Process player({BuildPath("bin/player"), "--package", folder / "package", "--data", folder / "data", "--headless"});
  // The loop also ends when ReadLine returns nothing, so a player that dies early fails the
  // assertions below instead of hanging the test.
  for (std::optional<std::string> line; (line = player.ReadLine()) && *line != "  | ready";) {
  }
  // Between two frames, where it holds no lock.
  ASSERT_TRUE(player.AwaitWaitingIn(SYS_clock_nanosleep));
  player.Signal(SIGSEGV);
  const std::string console = player.ReadToEnd();
  // On Linux SIGSEGV is 11, so this is 139, the usual shell code for a program ended by that
  // signal.
  EXPECT_EQ(player.Wait(), 128 + SIGSEGV);
  // Sent by this test, not a fault of the player's: the line says who sent it.
  const std::string report = "Fatal signal SIGSEGV (sent by process " + std::to_string(getpid()) + "); backtrace:\n";
  EXPECT_THAT(console, testing::HasSubstr(report));
  // A lower bound, since the exact number of named frames depends on the build and the system's
  // libraries.
  EXPECT_GE(NamedFrames(console), 3) << console;

  std::string log;
  // The name of the log file is not assumed: whatever lies in the folder is joined. If the folder
  // is missing, the iterator throws and the test fails.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "data/GameLogs"))
    log += Tessaroc::ReadTextFile(entry.path());
  EXPECT_THAT(log, testing::HasSubstr(report));
  EXPECT_GE(NamedFrames(log), 3) << log;
}

/// A first scene whose one object holds a Boot with `fields`.
std::string BootWith(std::string_view fields) {
  // The fields are pasted in unescaped, so they must be JSON members without the braces around
  // them, as in "_version": "1.0.0". The result is a whole array, because it takes the place of
  // the empty "[]" in First.morva.
  return R"([{"name": "Boot", "components": [{"type": "Boot.Boot", "fields": {)" + std::string(fields) + "}}]}]";
}

TEST_F(Player, ABrokenPackageGivesOneLineThatNamesTheFault) {
  const struct {
    // Every occurrence of from in the file becomes to, and message needs to be just a part of the
    // line printed.
    std::string file, from, to, message;
  } cases[] = {
      {"settings.json", "{", "[", "settings.json: line 2: not valid JSON"},
      {"settings.json", "\"version\"", "\"v\"", "settings.json: version: is missing"},
      {"settings.json", "test-key", "short", "preferences.key: expected 16 printable"},
      {"settings.json", "\"layers\"", "\"layer\"", "settings.json: layer: there is no such setting"},
      {"settings.json", "First.morva", "Gone.morva", "Gone.morva"},
      {"Assets/First.morva", "[]", "[7]", "First.morva: objects[0]: expected an object"},
      {"settings.json", "\"layers\"", R"("cdn": {"master": "127.0.0.1:8080/cdn", "backup": "b"}, "layers")",
       R"(settings.json: cdn.master: expected a host and an optional port, as "cdn.example:8080", not "127.0.0.1:8080/cdn")"},
      {"settings.json", "\"layers\"", R"("cdn": {"master": "a", "backup": "http://b"}, "layers")",
       R"(cdn.backup: expected a host and an optional port)"},
      {"settings.json", "\"layers\"", R"("cdn": {"master": "a:0", "backup": "b"}, "layers")", "cdn.master: expected"},
      {"settings.json", "\"layers\"", R"("cdn": {"master": "127.1:8080", "backup": "b"}, "layers")",
       R"(cdn.master: expected a host and an optional port, as "cdn.example:8080", not "127.1:8080": the host ends in )"
       R"(a number, so it must be an IPv4 address of four decimal numbers from 0 to 255 without leading zeros)"},
      {"settings.json", "\"layers\"", R"("servers": {"dev3": "tcp://[::0]:7100"}, "layers")",
       "servers.dev3: expected \"tcp://host:port\", not \"tcp://[::0]:7100\": the IPv6 address must be written in "
       "its standard form, [::]"},
      {"settings.json", "\"layers\"", R"("servers": {"dev3": "127.0.0.1:7100"}, "layers")",
       R"(settings.json: servers.dev3: expected "tcp://host:port", not "127.0.0.1:7100")"},
      {"settings.json", "\"layers\"", R"("servers": {"dev3": "tcp://a"}, "layers")", "servers.dev3: expected"},
      {"settings.json", "com.tessaroc.test", "tessaroc", "settings.json: applicationId: expected names joined by dots"},
      {"settings.json", "com.tessaroc.test", "com.9lives", "applicationId: expected names joined by dots"},
      {"settings.json", "First.morva", "../First.morva", "firstScene: expected a scene's path inside Assets"},
      {"settings.json", "\"layers\"", R"("servers": {"dev3": "tcp://a:1", "dev9": "tcp://a:1"}, "layers")",
       "settings.json: servers.dev9: there is no server of that name; the names are dev3, devb, devq, us_pre, "
       "us_pro, us_review, qa0, qa1, qa2, qa3, qa4, qa5"},
      {"Assets/First.morva", "[]", BootWith(R"("_addressableURL": "127.0.0.1:8418")"),
       R"(First.morva: objects[0].components[0].fields._addressableURL: expected an http:// or https:// address )"
       R"(with a lower-case host and without a slash at the end, as "https://cdn.example/game", not )"
       R"("127.0.0.1:8418": the scheme http:// or https:// is missing)"},
      {"Assets/First.morva", "[]", BootWith(R"("_addressableURL": "http:///game")"), "_addressableURL: expected"},
      {"Assets/First.morva", "[]", BootWith(R"("_version": "1.0.0")"),
       R"(First.morva: objects[0].components[0].fields._addressableURL: is missing (object "Boot"))"},
      {"Assets/First.morva", "[]", R"([{"name": "Boot", "components": [{"type": "Boot.Boot"}]}])",
       R"(First.morva: objects[0].components[0]: fields._addressableURL: is missing (object "Boot"))"},
      {"Assets/First.morva", "[]", BootWith(R"("_addressableURL": "http://127.0.0.1:8000/cdn%00")"),
       R"(not "http://127.0.0.1:8000/cdn%00": the path holds "%00", which encodes a control character)"},
      {"Assets/First.morva", "[]", BootWith(R"("_serversURL": "127.0.0.1:7100")"),
       R"(First.morva: objects[0].components[0].fields._serversURL: expected "tcp://host:port", not "127.0.0.1:7100")"},
  };
  for (const auto& [file, from, to, message] : cases) {
    // Writes the package anew, so that the edit of one case does not carry over into the next.
    WritePackage(folder / "package");
    const std::string path = folder / ("package/" + file);
    // If from no longer occurs in the file, the package stays whole, the player exits with 0 and
    // the case fails, so an outdated case cannot pass unnoticed.
    WriteFile(path, Tessaroc::ReplaceAll(Tessaroc::ReadTextFile(path), from, to));
    const Outcome outcome = Play();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, testing::HasSubstr(message));
    // One newline means one line: a second message, or a backtrace, fails the case even if the
    // right text is there.
    EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
  }
}

}  // namespace
}  // namespace Testing
