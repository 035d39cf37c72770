#pragma once

#include <string>

/// Reports a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) before the process ends with it: one line that
/// names the signal and the code module it struck in, when one was on the stack, then the backtrace with the names of
/// the functions, on the standard error stream and in a log file. The process still ends by the signal.
namespace Host::FatalSignal {

/// Installs the handler, on a stack of its own so that an overflow of the main thread's stack reports too. Call it
/// once, on the main thread, before other threads start; threads keep the stack they overflow.
void Install();

/// Also writes the report to the end of this file, from now on. Any thread.
void AlsoWriteTo(const std::string& path);

}  // namespace Host::FatalSignal
