#pragma once

namespace Tessaroc::Log4NetForMorva::Runtime {

/// Forwards the main thread's exception and assertion entries to the loggers "Exception" and "Assert".
class MorvaConsoleLogHooker {
 public:
  /// Each call adds one more subscription, and each UnHook removes one.
  static void Init();
  static void UnHook();
};

}  // namespace Tessaroc::Log4NetForMorva::Runtime
