#pragma once

#include "base/delegate.h"
#include "host/scene/component.h"

namespace Framework::Utils {

/// Runs routines for code that is no component, on a hidden object that outlives scene loads. Routines lie in a default
/// group or in numbered ones, each of which can be stopped as a whole. Main thread only.
class CoRoutineExecutors {
 public:
  /// Hosts the routines of one group.
  class CoRoutineProxy final : public Host::Component {
    void OnApplicationQuit() override;
  };

  /// Must come before the first Run.
  static void Initialize();
  static void Destroy() {}

  /// Nothing starts for an absent routine. `callback` runs after the routine's last step, and not when that is
  /// stopped or throws.
  static Host::RoutineHandle Run(Host::Routine routine);
  static Host::RoutineHandle Run(Host::Routine routine, Tessaroc::Action callback);
  static Host::RoutineHandle Run(int id, Host::Routine routine);
  static Host::RoutineHandle Run(int id, Host::Routine routine, Tessaroc::Action callback);

  static void StopAll();
  static void StopAll(int id);

  /// Stops a routine of the default group only.
  static void Stop(const Host::RoutineHandle& handle);
};

}  // namespace Framework::Utils
