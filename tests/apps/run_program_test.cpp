#include <gmock/gmock.h>
#include <signal.h>

#include "support/process.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// A program that hangs fails the test that ran it, by name and bound, and is gone; one that closes its output and goes
// on running is waited for within the same bound.
TEST(RunProgram, KillsAProgramThatOutlivesItsBoundAndSaysSo) {
  for (const char* script : {"echo $$; exec sleep 60", "echo $$; exec >/dev/null 2>&1; exec sleep 60"}) {
    const auto started = std::chrono::steady_clock::now();
    std::string message;
    try {
      Testing::RunProgram({"/bin/sh", "-c", script}, 300ms);
    } catch (const std::runtime_error& failure) {
      message = failure.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << script;
    ASSERT_THAT(message, HasSubstr("/bin/sh did not end within 300 ms, and was killed")) << script;
    const pid_t program = std::stoi(message.substr(message.find('\n') + 1));
    EXPECT_NE(kill(program, 0), 0) << script;
  }
  const Testing::Outcome outcome = Testing::RunProgram({"/bin/sh", "-c", "echo said; exit 3"}, 10s);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.output, "said\n");
}

}  // namespace
