/*
 * Starts a program with its output and errors on one pipe, and reads, signals, awaits or kills it.
 * A second pipe tells the constructor whether the exec worked, so a missing program throws at
 * once. The exit code is stored when the child is reaped, and from then on no signal is sent.
 * Finish reads the remaining output and awaits the end under a single deadline; RunProgram and
 * RunTool build on it.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace Testing {

namespace {

std::string CommandLine(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& word : command) line += (line.empty() ? "" : " ") + word;
  return line;
}

/// The error of the child's exec, which it wrote to `failures`, or 0 once the exec has closed that pipe.
int ExecError(int failures) {
  int error = 0;
  // The read blocks until the child writes its error or the exec closes the pipe; a closed pipe
  // gives zero bytes and so no error.
  if (TEMP_FAILURE_RETRY(read(failures, &error, sizeof error)) != sizeof error) error = 0;
  close(failures);
  return error;
}

/// Waits until `fd` is readable or `deadline` has passed; false for the latter.
bool Readable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Rounded up, so that a remainder of 0.4 ms waits 1 ms instead of spinning on a timeout of
    // zero. Past the deadline it polls once more without waiting, so what is ready by then still
    // counts.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    const int count = poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (count != 0 || left.count() <= 0) return count > 0 || (count < 0 && errno != EINTR);
  }
}

std::string Span(std::chrono::milliseconds span) {
  // 1500 gives "1500 ms", and 2000 gives "2 s".
  return span.count() % 1000 ? std::to_string(span.count()) + " ms" : std::to_string(span.count() / 1000) + " s";
}

}  // namespace

Process::Process(const std::vector<std::string>& command) {
  // Built before the fork, because in a process with threads the child may not allocate memory
  // until it has called exec. The pointers refer to the strings of `command`.
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  m_program = command.at(0);

  // The second pipe closes on a successful exec, and otherwise carries its error.
  int ends[2], failures[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || pipe2(failures, O_CLOEXEC) != 0 || (m_id = fork()) < 0) {
    throw std::runtime_error("cannot start " + command.at(0));
  }
  if (m_id == 0) {
    // Linux sends this signal when the thread that forked ends, so a program must not be started
    // from a thread that it should outlive.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
    // The copies that dup2 makes do not carry the close-on-exec flag, so they stay open in the
    // program while the originals close.
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    execvp(arguments[0], arguments.data());
    const int error = errno;
    (void)!write(failures[1], &error, sizeof error);
    // Unlike exit, this runs no exit handlers and flushes no buffers that were copied from the
    // parent.
    _exit(127);
  }
  // The parent must drop its own write ends, or the reads below would never see the end of either
  // pipe.
  close(ends[1]);
  close(failures[1]);
  m_output = fdopen(ends[0], "r");
  if (const int error = ExecError(failures[0])) {
    // A constructor that throws gets no destructor call, so the child is reaped and the stream
    // closed here.
    Wait();
    std::fclose(m_output);
    const char* const missing = error == ENOENT ? " (a program is not installed)" : "";
    throw std::runtime_error(CommandLine(command) + " cannot start: " + std::strerror(error) + missing);
  }
}

Process::~Process() {
  // Killed first, since the wait has no bound of its own. After a Finish or Wait both calls do
  // nothing more.
  Signal(SIGKILL);
  Wait();
  std::fclose(m_output);
}

std::optional<std::string> Process::ReadLine() {
  std::string line;
  for (int c; (c = std::fgetc(m_output)) != EOF; line += static_cast<char>(c)) {
    if (c == '\n') return line;
  }
  // A last line without a newline is still returned. An empty line gives an empty string, and only
  // the end of the output gives nullopt.
  return line.empty() ? std::nullopt : std::optional(line);
}

std::string Process::ReadToEnd() {
  std::string rest;
  for (int c; (c = std::fgetc(m_output)) != EOF;) rest += static_cast<char>(c);
  return rest;
}

bool Process::AwaitWaitingIn(long call, std::string_view place) const {
  const std::string folder = "/proc/" + std::to_string(m_id);
  const auto deadline = std::chrono::steady_clock::now() + kProgramBound;
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened anew each round, because the content changes with the child's state. While the child
    // is running, the file holds a word instead of a number, so the parse fails and the loop tries
    // again.
    std::ifstream calls(folder + "/syscall"), waiting(folder + "/wchan");
    long number = -1;
    std::string where;
    if (calls >> number && number == call && (place.empty() || (waiting >> where && where == place))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void Process::Signal(int signal) const {
  // Once the child is reaped, its id may belong to another process.
  if (!m_exitCode) kill(m_id, signal);
}

int Process::Wait() {
  if (!m_exitCode) {
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(m_id, &status, 0));
    // A death by signal is reported as shells do it: SIGKILL, which is 9, gives 137.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return *m_exitCode;
}

Outcome Process::Finish(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  const int output = fileno(m_output);
  // Without blocking, fgetc returns when the pipe is empty, and the waiting is left to Readable,
  // which knows the deadline.
  fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
  std::string rest;
  bool ended = true;
  for (int c; ended;) {
    if ((c = std::fgetc(m_output)) != EOF) {
      rest += static_cast<char>(c);
    } else if (std::feof(m_output) || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      break;
    } else {
      // The empty pipe has set the stream's error flag, which must be cleared before reading on.
      std::clearerr(m_output);
      ended = Readable(output, deadline);
    }
  }
  // The output can end before the program does.
  const int program = static_cast<int>(syscall(SYS_pidfd_open, m_id, 0));
  if (ended && program >= 0) ended = Readable(program, deadline);
  if (program >= 0) close(program);
  if (!ended) {
    Signal(SIGKILL);
    Wait();
    throw std::runtime_error(m_program + " did not end within " + Span(bound) + ", and was killed; it printed:\n" +
                             rest);
  }
  return {Wait(), std::move(rest)};
}

Outcome RunProgram(const std::vector<std::string>& command, std::chrono::milliseconds bound) {
  return Process(command).Finish(bound);
}

std::string RunTool(const std::vector<std::string>& command) {
  Outcome outcome = RunProgram(command);
  if (outcome.exitCode == 0) return std::move(outcome.output);
  // A program that is missing itself has already thrown in the constructor. Status 127 is what a
  // shell returns when a command inside it is not found.
  const char* const missing = outcome.exitCode == 127 ? " (a program is not installed)" : "";
  throw std::runtime_error(CommandLine(command) + " ended with status " + std::to_string(outcome.exitCode) + missing +
                           ":\n" + outcome.output);
}

}  // namespace Testing
