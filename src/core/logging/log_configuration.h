#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/logger.h"

namespace Tessaroc::Log4NetForMorva::Runtime {

/// What the XML configuration says. Elements that it does not name here are ignored.
struct LogConfiguration {
  struct AppenderRow {
    std::string type;
    std::string pattern = "%message";
  };

  struct LoggerRow {
    /// The lowest level written; above Fatal for "OFF".
    std::optional<LoggerModule::Runtime::Level> level;
    std::vector<std::string> appenders;
    bool additive = true;
  };

  /// Throws FormatError.
  static LogConfiguration Parse(std::string_view xml);

  /// The level and appenders in force for a name, which inherits from the names before each of its dots.
  LoggerRow Resolve(std::string_view name) const;

  std::map<std::string, AppenderRow> appenders;
  std::map<std::string, LoggerRow, std::less<>> loggers;  ///< The root's name is empty.
};

}  // namespace Tessaroc::Log4NetForMorva::Runtime
