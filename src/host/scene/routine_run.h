#pragma once

#include <cstdint>
#include <memory>

#include "host/scene/routine.h"

namespace Host::Detail {

/// A started routine with its nested chain, and what it waits for.
struct RoutineRun {
  /// Registers the routine without running it, so that its owner can take note of it first.
  static std::shared_ptr<RoutineRun> Schedule(Routine routine);

  /// Runs up to the next wait. The caller holds the run alive.
  void Resume();
  void Stop();

  Routine root;
  Routine::Frame innermost;
  bool ended = false;
  bool executing = false;

  bool waitsForEndOfFrame = false;
  int64_t waitBegan = 0;  ///< The frame, or the end-of-frame pass.
  double wakeTime = 0;
};

}  // namespace Host::Detail
