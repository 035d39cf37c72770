#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/global.h"

namespace Tessaroc::LoggerModule::Runtime {

enum class Level { Debug, Info, Warn, Error, Fatal };

/// A named logger, for any thread. A plain form takes a text or any printable value as it stands; nothing is formatted
/// for a level that is switched off.
class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual bool IsEnabled(Level level) const = 0;
  virtual void Write(Level level, std::string_view message) = 0;

  void Debug(const auto& message) { Log(Level::Debug, "{0}", message); }
  void Info(const auto& message) { Log(Level::Info, "{0}", message); }
  void Warn(const auto& message) { Log(Level::Warn, "{0}", message); }
  void Error(const auto& message) { Log(Level::Error, "{0}", message); }
  void Fatal(const auto& message) { Log(Level::Fatal, "{0}", message); }

  void Error(const auto& message, const std::exception& error) { Log(Level::Error, "{0}\n{1}", message, error); }
  void Fatal(const auto& message, const std::exception& error) { Log(Level::Fatal, "{0}\n{1}", message, error); }

  void DebugFormat(std::string_view format, const auto&... args) { Log(Level::Debug, format, args...); }
  void InfoFormat(std::string_view format, const auto&... args) { Log(Level::Info, format, args...); }
  void WarnFormat(std::string_view format, const auto&... args) { Log(Level::Warn, format, args...); }
  void ErrorFormat(std::string_view format, const auto&... args) { Log(Level::Error, format, args...); }
  void FatalFormat(std::string_view format, const auto&... args) { Log(Level::Fatal, format, args...); }

 private:
  void Log(Level level, std::string_view format, const auto&... args) {
    if (IsEnabled(level)) Write(level, Format(format, args...));
  }
};

class ILoggerProvider {
 public:
  virtual ~ILoggerProvider() = default;

  virtual std::string Name() const = 0;
  /// Any thread.
  virtual std::shared_ptr<ILogger> GetLogger(const std::string& name) = 0;
  /// Flushes and closes whatever the loggers write to.
  virtual void Shutdown() = 0;
};

/// Holds the process's provider. Any thread.
class LoggerManager {
 public:
  /// Does not shut the earlier provider down.
  static void SetCurrentLoggerProvider(std::shared_ptr<ILoggerProvider> provider);
  static bool IsLoggerProviderExist();

  /// Null while there is no provider.
  static std::shared_ptr<ILogger> GetLogger(const std::string& name);

  /// The provider stays installed.
  static void Shutdown();
};

/// `logger`, or in place of null one that writes nothing.
ILogger& OrSilent(ILogger* logger);

template <size_t Size>
struct LoggerName {
  constexpr LoggerName(const char (&name)[Size]) { std::copy_n(name, Size, text); }
  char text[Size];
};

/// How a class holds its logger. It is fetched at first use, and stays silent for good when there was no provider then.
/// Two classes that use one name keep their slots apart by `Owner`.
///
///   constexpr LazyLogger<"WorkerThread"> kLog;
///   kLog->WarnFormat("exception:{0}", error.what());
template <LoggerName Name, class Owner = void>
class LazyLogger {
 public:
  /// Null when silent.
  ILogger* Get() const { return Global<Slot>().logger.get(); }
  ILogger* operator->() const { return &OrSilent(Get()); }

 private:
  struct Slot {
    std::shared_ptr<ILogger> logger = LoggerManager::GetLogger(Name.text);
  };
};

}  // namespace Tessaroc::LoggerModule::Runtime

namespace Tessaroc {
using LoggerModule::Runtime::ILogger;
using LoggerModule::Runtime::LazyLogger;
using LoggerModule::Runtime::LoggerManager;
using LoggerModule::Runtime::OrSilent;
}  // namespace Tessaroc
