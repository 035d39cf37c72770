#pragma once

#include <string_view>

#include "core/logging/logger.h"

namespace Tessaroc::Log4NetForMorva::Runtime {

namespace Const {
inline constexpr std::string_view ConfigName = "log4net";
inline constexpr std::string_view ConfigSuffix = ".xml";
inline constexpr std::string_view DefaultConfig =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<log4net>\r\n"
    "\t<appender name=\"morvaConsole\" type=\"Tessaroc.Log4NetForMorva.Runtime.MorvaDefaultLogAppender\">\r\n"
    "\t\t<layout>\r\n"
    "\t\t\t<conversionPattern value=\"[%level][%logger] %message\"/>\r\n"
    "\t\t</layout>\r\n"
    "\t</appender>\r\n"
    "\t<root>\r\n"
    "\t\t<level value=\"DEBUG\"/>\r\n"
    "\t\t<appender-ref ref=\"morvaConsole\"/>\r\n"
    "\t</root>\r\n"
    "</log4net>\r\n";
}  // namespace Const

/// Hands out the loggers that InitLog4Net configures. Every logger of one name writes through the same library logger,
/// which follows the configuration: one fetched before InitLog4Net writes once it has run.
class Log4NetLoggerProvider final : public LoggerModule::Runtime::ILoggerProvider {
 public:
  std::string Name() const override { return "Log4NetForMorva"; }
  std::shared_ptr<ILogger> GetLogger(const std::string& name) override;

  /// Closes the appenders; later lines are dropped.
  void Shutdown() override;
};

}  // namespace Tessaroc::Log4NetForMorva::Runtime

namespace Log4Net::Morva {

class RuntimeInitializer {
 public:
  /// A start-up hook, which RegisterTypes registers. Takes "log4net.xml" of the persistent folder, else the built-in
  /// resource "log4net", else the default. When that is malformed it throws, and nothing is written from then on.
  static void InitLog4Net();
};

}  // namespace Log4Net::Morva
