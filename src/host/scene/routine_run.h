#pragma once

#include <cstdint>
#include <memory>

#include "host/scene/component.h"
#include "host/scene/routine.h"

namespace Host::Detail {

/// A started routine with its nested chain, and what it waits for.
struct RoutineRun {
  /// Registers the routine without running it, so that its owner can take note of it first.
  static std::shared_ptr<RoutineRun> Schedule(Routine routine);

  /// Runs up to the next wait. The caller holds the run alive.
  void Resume();
  void Stop();

  /// Writes the exception that ended the run, with the routine that raised it, and its owner's place as a hook's:
  /// "runtime_error: no fuel (routine Game::Rocket::BurnOut() of Game.Rocket on "Rocket", scene "Game")".
  void Report(const std::exception_ptr& error) const;

  Routine root;
  Ref<Component> owner;       ///< None for a detached routine.
  std::exception_ptr raised;  ///< The exception that a routine of the chain let out last, and where it came from.
  const char* raisedIn = nullptr;
  Routine::Frame innermost;
  bool ended = false;
  bool executing = false;

  bool waitsForEndOfFrame = false;
  int64_t waitBegan = 0;  ///< The frame, or the end-of-frame pass.
  double wakeTime = 0;
};

}  // namespace Host::Detail
