#include "host/system/lifecycle.h"

#include <mutex>
#include <optional>
#include <vector>

#include "base/global.h"
#include "host/system/console.h"

namespace Host::Lifecycle {
namespace {

struct Ending {
  std::mutex mutex;
  std::optional<int> exitCode;
  std::vector<Tessaroc::Action> actions;
};

Ending& TheEnding() { return Tessaroc::Global<Ending>(); }

std::optional<int> RequestedCode() {
  const std::lock_guard lock(TheEnding().mutex);
  return TheEnding().exitCode;
}

std::optional<Tessaroc::Action> TakeNewestAction() {
  Ending& ending = TheEnding();
  const std::lock_guard lock(ending.mutex);
  if (ending.actions.empty()) return std::nullopt;
  Tessaroc::Action newest = std::move(ending.actions.back());
  ending.actions.pop_back();
  return newest;
}

}  // namespace

void RequestQuit(int exitCode) {
  const std::lock_guard lock(TheEnding().mutex);
  if (!TheEnding().exitCode) TheEnding().exitCode = exitCode;
}

bool QuitRequested() { return RequestedCode().has_value(); }
int ExitCode() { return RequestedCode().value_or(0); }

void AtShutdown(Tessaroc::Action stop) {
  const std::lock_guard lock(TheEnding().mutex);
  TheEnding().actions.push_back(std::move(stop));
}

void RunShutdownActions() {
  while (const auto action = TakeNewestAction()) Console::Guard(*action);
}

}  // namespace Host::Lifecycle
