/*
 * Sends the program's log to the host console: the installed provider makes a logger for each
 * request, and that logger prefixes each message with its level and its own name and passes it on,
 * whatever the level.
 */
#include "support/recorded_log.h"

#include "core/logging/logger.h"
#include "host/system/console.h"

namespace Testing {
namespace {

using namespace Tessaroc::LoggerModule::Runtime;
using Host::Console::Kind;

class ConsoleLogger final : public ILogger {
 public:
  explicit ConsoleLogger(std::string name) : m_name(std::move(name)) {}

  bool IsEnabled(Level) const override { return true; }
  void Write(Level level, std::string_view message) override {
    // Indexed by the level's numeric value, so these must follow the order of the enum, counted
    // from zero.
    constexpr const char* kNames[] = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    const Kind kind = level < Level::Warn ? Kind::Plain : level == Level::Warn ? Kind::Warning : Kind::Error;
    Host::Console::Write(kind, Tessaroc::Format("[{0}][{1}] {2}", kNames[static_cast<int>(level)], m_name, message));
  }

 private:
  std::string m_name;
};

class ConsoleProvider final : public ILoggerProvider {
  std::string Name() const override { return "Console"; }
  std::shared_ptr<ILogger> GetLogger(const std::string& name) override { return std::make_shared<ConsoleLogger>(name); }
  void Shutdown() override {}
};

}  // namespace

void LogToConsole() { LoggerManager::SetCurrentLoggerProvider(std::make_shared<ConsoleProvider>()); }

}  // namespace Testing
