#pragma once

#include <exception>

#include "host/system/console.h"

namespace Boot {

/// Passes exceptions on to the SDK's log sinks, on the thread where they occur. Its hooks never throw.
class XErrorProcessor {
 public:
  XErrorProcessor() = default;
  XErrorProcessor(const XErrorProcessor&) = delete;
  XErrorProcessor& operator=(const XErrorProcessor&) = delete;
  ~XErrorProcessor();

  /// Until this is destroyed.
  void Install();

  /// Ignores all but exception entries.
  static void LogMessageReceivedThreaded(const Host::Console::Entry& entry);
  static void UnhandledException(std::exception_ptr thrown);

 private:
  std::terminate_handler m_replaced = nullptr;
};

}  // namespace Boot
