#include "host/app/fatal_signal.h"

#define BOOST_STACKTRACE_LINK
#include <fcntl.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/stacktrace.hpp>
#include <csignal>
#include <cstring>

#include "host/code/code_runtime.h"

namespace Host::FatalSignal {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kLargestFrameCount = 64;
constexpr size_t kStackSize = size_t{1} << 20;
// A child that resolves names and hangs, as it may when the crash left the allocator locked, is ended after this.
constexpr unsigned kResolvingSeconds = 10;

// Read by the handler, so none of them is a Global.
std::atomic<const char*> logPath = nullptr;
alignas(16) char handlerStack[kStackSize];
const void* frames[kLargestFrameCount];

/// A line built without allocating, as a signal handler must.
class Line {
 public:
  Line& operator<<(const char* text) {
    while (*text && m_size < sizeof m_text - 1) m_text[m_size++] = *text++;
    return *this;
  }
  Line& Hex(uintptr_t value) { return (*this << "0x").Digits(value, 16); }
  Line& Decimal(unsigned value) { return Digits(value, 10); }
  void WriteTo(int descriptor) const {
    for (size_t done = 0; descriptor >= 0 && done < m_size;) {
      const ssize_t written = write(descriptor, m_text + done, m_size - done);
      if (written <= 0 && errno != EINTR) return;
      if (written > 0) done += written;
    }
  }

 private:
  Line& Digits(uintptr_t value, unsigned base) {
    char digits[21] = {};
    int count = 0;
    do digits[count++] = "0123456789abcdef"[value % base];
    while (value /= base);
    std::reverse(digits, digits + count);
    return *this << digits;
  }

  char m_text[1024];
  size_t m_size = 0;
};

const char* Name(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    default:
      return "SIGABRT";
  }
}

/// What the signal means when the fault raised it.
const char* Meaning(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "invalid memory access";
    case SIGBUS:
      return "bus error";
    case SIGFPE:
      return "arithmetic error";
    case SIGILL:
      return "illegal instruction";
    default:
      return "abort";
  }
}

/// "SIGSEGV (invalid memory access)", or "SIGSEGV (sent by process 1234)" when a process sent it with kill or its
/// kin rather than a fault raising it. abort() sends SIGABRT to its own process, which stays "abort".
void Describe(Line& line, int signal, const siginfo_t* info) {
  line << Name(signal) << " (";
  const bool sent = info && (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL);
  if (sent && !(signal == SIGABRT && info->si_pid == getpid())) {
    line << "sent by process ";
    line.Decimal(static_cast<unsigned>(info->si_pid));
  } else {
    line << Meaning(signal);
  }
  line << ")";
}

/// The module whose code was running: that of the instruction that faulted, else of the innermost frame in one.
const char* StruckModule(const void* instruction, size_t frameCount) {
  if (const char* module = CodeRuntime::ModuleAt(instruction)) return module;
  for (size_t i = 0; i < frameCount; ++i) {
    if (const char* module = CodeRuntime::ModuleAt(frames[i])) return module;
  }
  return nullptr;
}

const void* Instruction(void* context) {
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
  return nullptr;
#endif
}

/// In a child, which may allocate: the names do not come cheap enough for a signal handler.
[[noreturn]] void ResolveFrames(size_t frameCount, int log) {
  alarm(kResolvingSeconds);
  for (size_t i = 0; i < frameCount; ++i) {
    const boost::stacktrace::frame frame(frames[i]);
    const std::string name = frame.name();
    Line line;
    line << "  #";
    line.Decimal(static_cast<unsigned>(i)) << " ";
    line.Hex(reinterpret_cast<uintptr_t>(frames[i])) << " " << (name.empty() ? "??" : name.c_str());
    if (const std::string file = frame.source_file(); !file.empty() && frame.source_line() != 0) {
      line << " at " << file.c_str() << ":";
      line.Decimal(static_cast<unsigned>(frame.source_line()));
    }
    line << "\n";
    line.WriteTo(STDERR_FILENO);
    line.WriteTo(log);
  }
  _exit(0);
}

/// When no child could name the frames: their addresses, which a symbolizer can name later.
void WriteAddresses(size_t frameCount, int log) {
  for (size_t i = 0; i < frameCount; ++i) {
    Line line;
    line << "  #";
    line.Decimal(static_cast<unsigned>(i)) << " ";
    line.Hex(reinterpret_cast<uintptr_t>(frames[i])) << "\n";
    line.WriteTo(STDERR_FILENO);
    line.WriteTo(log);
  }
}

void Report(int signal, const siginfo_t* info, void* context) {
  const char* path = logPath.load();
  const int log = path ? open(path, O_WRONLY | O_APPEND | O_CLOEXEC) : -1;
  // Leaves out this function and the handler. The dump ends in a null frame.
  const size_t dumped = boost::stacktrace::safe_dump_to(2, frames, sizeof frames);
  const size_t frameCount = dumped > 0 ? dumped - 1 : 0;

  Line line;
  line << "Fatal signal ";
  Describe(line, signal, info);
  if (const char* module = StruckModule(Instruction(context), frameCount)) line << " in the code module " << module;
  line << "; backtrace:\n";
  line.WriteTo(STDERR_FILENO);
  line.WriteTo(log);

  const pid_t child = _Fork();
  if (child == 0) ResolveFrames(frameCount, log);
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) WriteAddresses(frameCount, log);
  if (log >= 0) close(log);
}

void Handle(int signal, siginfo_t* info, void* context) {
  static std::atomic_flag reporting;
  const int savedError = errno;
  std::signal(signal, SIG_DFL);
  if (!reporting.test_and_set()) Report(signal, info, context);
  errno = savedError;
  // Pending until the handler returns, since the signal is blocked in it; a fault raises itself again anyway.
  raise(signal);
}

}  // namespace

void Install() {
  stack_t stack{};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &Handle;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

void AlsoWriteTo(const std::string& path) {
  // Never freed: the handler may read it at any time until the process ends.
  logPath.store(strdup(path.c_str()));
}

}  // namespace Host::FatalSignal
