/*
 * Checks that two programs, each stopped at a known point and sent SIGSEGV, print a report with a
 * backtrace and then end by that signal.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "support/folders.h"
#include "support/process.h"

namespace Testing {
namespace {

TEST(Programs, EachReportsAFatalSignalAndEndsByIt) {
  TempFolder folder;
  ASSERT_EQ(RunProgram({BuildPath("bin/pack"), "keys", folder / "key"}).exitCode, 0);
  WriteFile(folder / "content/wendril.json", "{}");
  const struct {
    std::vector<std::string> command;
    std::string fifo;  ///< The program stops at reading it.
  } cases[] = {
      {{BuildPath("bin/pack"), "release", "--content", folder / "content", "--version", "1.0.1", "--key",
        folder / "key", "--address", "http://cdn.example", "--cdn", folder / "cdn"},
       folder / "content/one/words.txt"},
      {{BuildPath("bin/update_resources"), "--package", folder / "package", "--data", folder / "data"},
       folder / "package/settings.json"},
  };
  for (const auto& [command, fifo] : cases) {
    SCOPED_TRACE(command.front());
    std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
    // Opening a pipe to read blocks until a writer opens it, so the signal meets a program that is
    // neither just starting nor already done.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Process program(command);
    // Its open waits for a writer, which never comes.
    ASSERT_TRUE(program.AwaitWaitingIn(SYS_openat, "wait_for_partner"));
    program.Signal(SIGSEGV);
    const std::string console = program.ReadToEnd();
    // A death by signal reads as 128 plus its number, here 128 + 11 = 139.
    EXPECT_EQ(program.Wait(), 128 + SIGSEGV);
    // This test sends the signal itself, hence its own process id.
    EXPECT_THAT(console, testing::HasSubstr("Fatal signal SIGSEGV (sent by process " + std::to_string(getpid()) +
                                            "); backtrace:\n  #0 "));
    // A frame named main shows that the trace reaches through the blocked call and that names are
    // resolved.
    EXPECT_THAT(console, testing::ContainsRegex("\n  #[0-9]+ 0x[0-9a-f]+ main[ \n]"));
  }
}

}  // namespace
}  // namespace Testing
