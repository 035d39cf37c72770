#pragma once

#include <string_view>

#include "base/format.h"

namespace Framework::Debug {

enum class LogLevel { Debug, Info, Warning, Battle, Error, Fatal, Count };

/// Writes coloured lines to the console. Needs no set-up and filters nothing. Any thread.
class Logger {
 public:
  /// Info, Warning and Battle all give warning entries. A value that is no level throws the message instead.
  static void Log(LogLevel level, std::string_view message);
};

/// The log of the shell's own code. Each level takes a text or any printable value as it stands, or a format with its
/// one argument; a line of more values is formatted by its caller.
class XLog {
 public:
  static void Debug(const auto& message) { Write(LogLevel::Debug, message); }
  static void Debug(std::string_view format, const auto& arg0) { Write(LogLevel::Debug, format, arg0); }
  static void Battle(const auto& message) { Write(LogLevel::Battle, message); }
  static void Battle(std::string_view format, const auto& arg0) { Write(LogLevel::Battle, format, arg0); }
  static void Info(const auto& message) { Write(LogLevel::Info, message); }
  static void Info(std::string_view format, const auto& arg0) { Write(LogLevel::Info, format, arg0); }
  static void Warning(const auto& message) { Write(LogLevel::Warning, message); }
  static void Warning(std::string_view format, const auto& arg0) { Write(LogLevel::Warning, format, arg0); }
  static void Error(const auto& message) { Write(LogLevel::Error, message); }
  static void Error(std::string_view format, const auto& arg0) { Write(LogLevel::Error, format, arg0); }

 private:
  static void Write(LogLevel level, const auto& message) { Logger::Log(level, Tessaroc::ToText(message)); }
  static void Write(LogLevel level, std::string_view format, const auto& arg0) {
    Logger::Log(level, Tessaroc::Format(format, arg0));
  }
};

}  // namespace Framework::Debug
