#pragma once

#include <string_view>

#include "base/format.h"
#include "core/events/aot_event_manager.h"
#include "host/system/console.h"
#include "sdk/bridge/qev_error.h"

namespace SDK {

// How the controller's source files log, guard and raise.

namespace Ids = Framework::Utils::AOTEventType;

void Log(std::string_view format, const auto&... args) { Host::Console::Log(Tessaroc::Format(format, args...)); }
void LogError(std::string_view format, const auto&... args) { Host::Console::Error(Tessaroc::Format(format, args...)); }

/// Logs only the given line when `operation` throws: the exception's text might hold what the operation was given.
void Guarded(std::string_view failureLine, const auto& operation) {
  try {
    operation();
  } catch (const std::exception&) {
    Host::Console::Log(std::string(failureLine));
  }
}

inline int64_t Code(const Tessaroc::QevFailure& error) { return error ? error->ErrorCode : 0; }

template <class T>
Tessaroc::Value Argument(const T& value) {
  if constexpr (requires { value.has_value(); }) {
    return value ? Argument(*value) : Tessaroc::Value();
  } else if constexpr (std::is_convertible_v<T, Tessaroc::Value>) {
    return value;
  } else {
    return Tessaroc::Value::Box(value);
  }
}

/// An event without arguments has no payload at all.
void Raise(int id, const auto&... arguments) {
  if constexpr (sizeof...(arguments) == 0) {
    Framework::Utils::AOTEventManager::BroadCast(id);
  } else {
    Tessaroc::ValueList payload;
    (payload.push_back(Argument(arguments)), ...);
    Framework::Utils::AOTEventManager::BroadCast(id, std::move(payload));
  }
}

}  // namespace SDK
