#include "core/logging/log_configuration.h"

#include <pugixml.hpp>

#include "base/text.h"
#include "base/utf8.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

using LoggerModule::Runtime::Level;

Level ReadLevel(std::string_view text) {
  constexpr std::string_view kNames[] = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL", "OFF"};
  const std::string name = ToUpper(Trim(text));
  if (name == "ALL") return Level::Debug;
  const auto found = std::ranges::find(kNames, name);
  if (found == std::end(kNames)) throw FormatError(Format("the logging configuration names no level \"{0}\"", text));
  return static_cast<Level>(found - kNames);
}

LogConfiguration::LoggerRow ReadLogger(pugi::xml_node node) {
  LogConfiguration::LoggerRow row{.additive = node.attribute("additivity").as_bool(true)};
  if (const auto level = node.child("level").attribute("value")) row.level = ReadLevel(level.value());
  for (const auto reference : node.children("appender-ref"))
    row.appenders.push_back(reference.attribute("ref").value());
  return row;
}

LogConfiguration::AppenderRow ReadAppender(pugi::xml_node node) {
  // A type may be followed by a comma and the name of its library.
  LogConfiguration::AppenderRow row{.type = std::string(Trim(Split(node.attribute("type").value(), ',').front()))};
  const auto pattern = node.child("layout").find_child([](pugi::xml_node child) {
    return EqualsIgnoringCase(child.name(), "conversionPattern") ||
           EqualsIgnoringCase(child.attribute("name").value(), "conversionPattern");
  });
  if (pattern) row.pattern = pattern.attribute("value").value();
  return row;
}

}  // namespace

LogConfiguration LogConfiguration::Parse(std::string_view xml) {
  if (!Utf8::IsValid(xml)) throw FormatError("the logging configuration is not valid UTF-8");
  pugi::xml_document document;
  const auto parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    throw FormatError(Format("the logging configuration, at byte {0}: {1}", parsed.offset, parsed.description()));

  const pugi::xml_node root = document.document_element();
  LogConfiguration configuration;
  for (const auto node : root.children("appender"))
    configuration.appenders[node.attribute("name").value()] = ReadAppender(node);
  for (const auto node : root.children("logger"))
    configuration.loggers[node.attribute("name").value()] = ReadLogger(node);
  configuration.loggers[""] = ReadLogger(root.child("root"));
  return configuration;
}

LogConfiguration::LoggerRow LogConfiguration::Resolve(std::string_view name) const {
  LoggerRow resolved;
  while (true) {
    if (const auto row = loggers.find(name); row != loggers.end()) {
      if (!resolved.level) resolved.level = row->second.level;
      if (resolved.additive) std::ranges::copy(row->second.appenders, back_inserter(resolved.appenders));
      resolved.additive &= row->second.additive;
    }
    if (name.empty()) break;
    name = name.substr(0, Contains(name, ".") ? name.rfind('.') : 0);
  }
  resolved.level = resolved.level.value_or(Level::Debug);
  return resolved;
}

}  // namespace Tessaroc::Log4NetForMorva::Runtime
