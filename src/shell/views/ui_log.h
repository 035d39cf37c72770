/*
 * Writes trace lines to the console while one global flag is on; the flag is returned by
 * reference, so callers switch it through the same function.
 */
#pragma once

#include "base/format.h"
#include "host/scene/scene_object.h"
#include "host/system/console.h"

namespace Framework::XUI {

/// The trace lines of the view framework, off at first.
class UILog {
 public:
  static bool& _enableLog() { return Tessaroc::Global<UILog>().m_enabled; }

  // The message goes in as an argument, so braces in it are not read as placeholders.
  static void Log(const auto& message) { LogFormat("{0}", message); }
  static void Log(const auto& message, const Host::SceneObject& context) {
    LogFormat("{0} ({1})", message, context.Name());
  }

  static void LogFormat(std::string_view format, const auto&... arguments) {
    if (_enableLog()) Host::Console::Log(Tessaroc::Format(format, arguments...));
  }

 private:
  bool m_enabled = false;
};

}  // namespace Framework::XUI
