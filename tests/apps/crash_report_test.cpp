#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "support/folders.h"
#include "support/process.h"

namespace Testing {
namespace {

/// Waits until the program's main thread waits in the kernel for a writer to the pipe it opens, where a signal finds
/// it holding no lock of its own.
bool AwaitOpeningThePipe(pid_t program) {
  const std::string folder = "/proc/" + std::to_string(program);
  const auto deadline = std::chrono::steady_clock::now() + kProgramBound;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream calls(folder + "/syscall"), waiting(folder + "/wchan");
    long number = -1;
    std::string place;
    if (calls >> number && waiting >> place && (number == SYS_openat || number == SYS_open) &&
        place == "wait_for_partner") {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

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
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Process program(command);
    ASSERT_TRUE(AwaitOpeningThePipe(program.Id()));
    program.Signal(SIGSEGV);
    const std::string console = program.ReadToEnd();
    EXPECT_EQ(program.Wait(), 128 + SIGSEGV);
    EXPECT_THAT(console, testing::HasSubstr("Fatal signal SIGSEGV (sent by process " + std::to_string(getpid()) +
                                            "); backtrace:\n  #0 "));
    EXPECT_THAT(console, testing::ContainsRegex("\n  #[0-9]+ 0x[0-9a-f]+ main[ \n]"));
  }
}

}  // namespace
}  // namespace Testing
