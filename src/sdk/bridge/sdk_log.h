#pragma once

#include <string_view>

#include "base/format.h"

namespace Tessaroc {

enum class QevLogType { QevError, QevWarn, QevDebug };

/// The gate of the SDK's log: open outside the production environment, or while debugging is on. Any thread.
namespace SdkLog {

inline constexpr std::string_view SDK_TAG = "qev";

bool IsOpen();
void SetDebugEnable(bool debugEnable);

/// A warning entry for QevWarn, and a plain one for the others.
void Log(QevLogType type, std::string_view tag, std::string_view message);

void Write(QevLogType type, std::string_view format, const auto&... args) {
  if (IsOpen()) Log(type, SDK_TAG, Format(format, args...));
}
void Error(std::string_view format, const auto&... args) { Write(QevLogType::QevError, format, args...); }
void Warn(std::string_view format, const auto&... args) { Write(QevLogType::QevWarn, format, args...); }
void Debug(std::string_view format, const auto&... args) { Write(QevLogType::QevDebug, format, args...); }

}  // namespace SdkLog

}  // namespace Tessaroc
