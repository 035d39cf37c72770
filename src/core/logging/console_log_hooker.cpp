#include "core/logging/console_log_hooker.h"

#include "core/logging/logger.h"
#include "host/system/clock.h"
#include "host/system/console.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

namespace Console = Host::Console;

constexpr LazyLogger<"Exception"> s_mExceptionLogger;
constexpr LazyLogger<"Assert"> s_mAssertLogger;

std::string TimePrefix() { return Host::Clock::DateText(Host::Clock::Local(), "[%Y-%m-%d %H:%M:%S]"); }

void LogHandler(const Console::Entry& entry) {
  if (entry.kind == Console::Kind::Exception) s_mExceptionLogger->ErrorFormat("{0}{1}\n", TimePrefix(), entry.text);
  if (entry.kind == Console::Kind::Assertion) s_mAssertLogger->ErrorFormat("{0}{1}", TimePrefix(), entry.text);
}

}  // namespace

void MorvaConsoleLogHooker::Init() { Console::AddListener(Console::Source::MainThread, &LogHandler); }
void MorvaConsoleLogHooker::UnHook() { Console::RemoveListener(Console::Source::MainThread, &LogHandler); }

}  // namespace Tessaroc::Log4NetForMorva::Runtime
