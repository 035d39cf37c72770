/*
 * Keeps the startup hooks, the shutdown actions and the requested exit code, each behind a mutex.
 * No lock is held while a hook or action runs, so it may call back into these functions, and an
 * exception from one is logged without stopping the rest.
 */
#include "host/system/lifecycle.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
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

struct Beginning {
  std::mutex mutex;  // Guards hooks.
  std::vector<Tessaroc::Action> hooks;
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
// Also 0 when nobody has asked to quit; QuitRequested tells the two apart.
int ExitCode() { return RequestedCode().value_or(0); }

void AtStartup(Tessaroc::Action hook) {
  Beginning& beginning = Tessaroc::Global<Beginning>();
  const std::lock_guard lock(beginning.mutex);
  if (std::ranges::find(beginning.hooks, hook) == beginning.hooks.end()) beginning.hooks.push_back(std::move(hook));
}

void RunStartupHooks() {
  Beginning& beginning = Tessaroc::Global<Beginning>();
  // Empties the shared list before running anything. A hook registered by a running hook is not
  // part of this round and stays for another call.
  const std::vector<Tessaroc::Action> hooks = [&] {
    const std::lock_guard lock(beginning.mutex);
    return std::exchange(beginning.hooks, {});
  }();
  for (const Tessaroc::Action& hook : hooks) Console::Guard(hook);
}

void AtShutdown(Tessaroc::Action stop) {
  const std::lock_guard lock(TheEnding().mutex);
  TheEnding().actions.push_back(std::move(stop));
}

// Looks at the list afresh each time, so an action registered by a running one is run next.
void RunShutdownActions() {
  while (const auto action = TakeNewestAction()) Console::Guard(*action);
}

}  // namespace Host::Lifecycle
