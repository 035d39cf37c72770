/*
 * Crashes child processes in different ways and matches what the signal handler prints before each
 * dies. Every case is a function that does not return, the signal that must end the process and a
 * pattern for the report.
 */
#include "host/app/fatal_signal.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <csignal>

#include "base/file.h"
#include "host/code/code_runtime.h"
#include "host/scene/scene_object.h"
#include "support/test_app.h"

namespace Host {
namespace {

void CrashInAModulesHook() {
  Testing::TestApp app;
  const auto image = Tessaroc::ReadFile(Testing::BuildPath("modules/CrashingModule.so"));
  const CodeModule& module = CodeRuntime::Load(image, "CrashingModule.so");
  SceneObject::Create("crasher")->AddComponent(module.FindType<Component>("Crashing.Crasher"));
  app.Step();
}

// Adding `room[0]` after the call keeps it from becoming a tail call, and the volatile array makes
// every frame take at least 512 bytes, so an 8 MB stack is used up within 16,384 calls, long
// before `depth` could overflow.
[[gnu::noinline]] int Recurse(int depth) {
  volatile char room[512];
  room[0] = static_cast<char>(depth);
  return depth < 0 ? 0 : Recurse(depth + 1) + room[0];
}

void OverflowTheStack() { std::exit(Recurse(0)); }

void SendItselfASegv() { kill(getpid(), SIGSEGV); }

TEST(FatalSignalDeathTest, NamesTheSignalAndTheModuleAndThenTheFramesByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    void (*crash)();
    int signal;
    const char* report;
  } cases[] = {
      {&CrashInAModulesHook, SIGSEGV,
       "Fatal signal SIGSEGV \\(invalid memory access\\) in the code module CrashingModule.so; backtrace:\n"
       // A build with line tables names the file and line after each frame.
       ".*#[0-9]+ 0x[0-9a-f]+ Crashing::Crasher::OnFirstFrame\\(\\)( at [^\n]*)?\n"
       ".*#[0-9]+ 0x[0-9a-f]+ Host::World::RunFirstFrames\\(\\)"},
      {&OverflowTheStack, SIGSEGV,
       "Fatal signal SIGSEGV \\(invalid memory access\\); backtrace:\n.*Host::\\(anonymous namespace\\)::Recurse"},
      // Sent, not a fault: the line must not claim a memory access.
      {&SendItselfASegv, SIGSEGV, "Fatal signal SIGSEGV \\(sent by process [0-9]+\\); backtrace:\n"},
      {&std::abort, SIGABRT, "Fatal signal SIGABRT \\(abort\\); backtrace:\n.*#[0-9]+ 0x[0-9a-f]+ abort"},
  };
  for (const auto& each : cases) {
    // The handler is installed in the child alone, leaving the test process as it was.
    // KilledBySignal also requires that the signal still ends the process after the report, rather
    // than an ordinary exit.
    EXPECT_EXIT(
        {
          FatalSignal::Install();
          each.crash();
        },
        testing::KilledBySignal(each.signal), each.report);
  }
}

}  // namespace
}  // namespace Host
