#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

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

  void Signal(int signal) const;

  /// The exit code, or 128 plus the signal that ended it.
  int Wait();

 private:
  pid_t m_id = 0;
  FILE* m_output = nullptr;
  std::optional<int> m_exitCode;
};

struct Outcome {
  int exitCode;
  std::string output;
};

Outcome RunProgram(const std::vector<std::string>& command);

/// Runs a tool that the test needs and returns its output. A tool that is missing or fails throws, with the command
/// and what it printed, so that the test ends at once.
std::string RunTool(const std::vector<std::string>& command);

}  // namespace Testing
