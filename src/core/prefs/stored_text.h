#pragma once

#include "base/format.h"
#include "base/text.h"
#include "host/system/console.h"
#include "host/system/crash_reporter.h"

// What the preferences and the settings store share.
namespace Framework::Prefs {

/// A float as the platform's general number text, without a culture: "1.5", "1E+20", "1E-05". Reads back exactly.
std::string GeneralText(float value);
std::string GeneralText(double value);

/// The value that a stored text spells, or `fallback` without a text. Throws FormatError.
template <class T>
T ParseStored(const std::string* text, T fallback) {
  if (!text) return fallback;
  std::optional<T> value;
  if constexpr (std::same_as<T, bool>) {
    const std::string word = Tessaroc::ToLower(Tessaroc::Trim(*text));
    if (word == "true" || word == "false") value = word == "true";
  } else {
    // Older files hold floats with the decimal comma of the device's culture.
    value = Tessaroc::ParseNumber<T>(std::floating_point<T> ? Tessaroc::ReplaceAll(*text, ",", ".") : *text);
  }
  if (!value) throw Tessaroc::FormatError("the stored text is not of the type asked for");
  return *value;
}

inline void ReportDamage(const std::exception& error) {
  Host::Console::Error(Tessaroc::ErrorText(error));
  Host::CrashReporter::NonFatalException(Tessaroc::ErrorText(error));
}

}  // namespace Framework::Prefs
