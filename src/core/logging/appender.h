#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "core/logging/logger.h"

namespace Tessaroc::Log4NetForMorva::Runtime {

using LoggerModule::Runtime::Level;

/// Where laid-out lines go. A configuration names an appender by its full type name. Any thread.
class Appender {
 public:
  virtual ~Appender() = default;

  virtual void Append(Level level, std::string_view line) = 0;
  virtual void OnClose() {}
};

/// Writes to the console: Debug and Info as plain entries, Warn as a warning, the rest as errors.
class MorvaDefaultLogAppender final : public Appender {
 public:
  void Append(Level level, std::string_view line) override;
};

/// Writes, unbuffered, to a file in "GameLogs" that is named after the local time of its construction.
class MorvaDefaultLogFileAppender final : public Appender {
 public:
  MorvaDefaultLogFileAppender();

  /// Of the last appender made, without its folder. Main thread only.
  static std::optional<std::string> CurrentLogName();

  void Append(Level level, std::string_view line) override;
  void OnClose() override;

 private:
  std::mutex mLockObj;  // Guards mWriter.
  std::optional<File> mWriter;
};

}  // namespace Tessaroc::Log4NetForMorva::Runtime
