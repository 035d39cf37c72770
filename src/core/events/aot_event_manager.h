#pragma once

#include <optional>

#include "base/delegate.h"
#include "base/value.h"
#include "core/events/aot_event_type.h"

namespace Framework::Utils {

/// The event bus between the shell and the downloaded game. Handlers run at once, in the order of adding; an exception
/// from one reaches the raiser. Main thread only.
class AOTEventManager {
 public:
  /// No payload is not the same as an empty one.
  using Payload = std::optional<Tessaroc::ValueList>;
  using Handler = Tessaroc::Delegate<void(const Payload&)>;

  static void AddListener(int gameEventType, Handler action);

  /// Removes the last equal handler. A broadcast that is under way still calls it.
  static void RemoveListener(int gameEventType, const Handler& action);

  static void BroadCast(int gameEventType);
  static void BroadCast(int gameEventType, Tessaroc::ValueList objs);
  /// With a payload of this one element.
  static void BroadCast(int gameEventType, Tessaroc::Value obj);

  static void Clear();
};

}  // namespace Framework::Utils
