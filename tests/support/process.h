#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

struct Outcome {
  int exitCode;
  std::string output;
};

/// A child process whose standard output and error we read as one stream. It is killed when this is destroyed, and
/// when the test dies.
class Process {
 public:
  /// Throws, naming the program, when it cannot be started.
  explicit Process(const std::vector<std::string>& command);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  /// Waits for the next line; nothing once the output has ended.
  std::optional<std::string> ReadLine();
  std::string ReadToEnd();
  /// Reads the rest and waits for the end, within `bound` of real time. Past it, kills the program and throws,
  /// naming the program and the bound.
  Outcome Finish(std::chrono::milliseconds bound);

  void Signal(int signal) const;
  /// Waits, within kProgramBound, until the program's main thread waits in the kernel in the system call `call`, and
  /// at `place` when one is given: where a signal finds it holding no lock of its own.
  bool AwaitWaitingIn(long call, std::string_view place = {}) const;

  /// The exit code, or 128 plus the signal that ended it.
  int Wait();

 private:
  std::string m_program;
  pid_t m_id = 0;
  FILE* m_output = nullptr;
  std::optional<int> m_exitCode;
};

/// How long a program that a test runs may take, above what any of them needs under the sanitizers, and below the
/// time-out of the test itself, so that a hung one fails the test that ran it with its name.
inline constexpr std::chrono::seconds kProgramBound{150};

/// Runs a program to its end. One that is still running after `bound` is killed, and this throws.
Outcome RunProgram(const std::vector<std::string>& command, std::chrono::milliseconds bound = kProgramBound);

/// Runs a tool that the test needs and returns its output. A tool that is missing or fails throws, with the command
/// and what it printed, so that the test ends at once.
std::string RunTool(const std::vector<std::string>& command);

}  // namespace Testing
