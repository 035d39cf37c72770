#pragma once

#include <fmt/core.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_name.h"
#include "base/errors.h"

namespace Tessaroc {

template <class T>
std::string ToText(const T& value);

namespace Detail {

template <class T>
decltype(auto) Printable(const T& value) {
  if constexpr (std::same_as<T, bool>) {
    return std::string_view(value ? "True" : "False");
  } else if constexpr (std::is_enum_v<T>) {
    return EnumName(value);
  } else if constexpr (std::derived_from<T, std::exception>) {
    return ErrorText(value);
  } else if constexpr (requires { value.ToString(); }) {
    return value.ToString();
  } else if constexpr (requires { value.has_value(); }) {
    return value.has_value() ? ToText(*value) : std::string();
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    const char* text = value;
    return std::string_view(text ? text : "");
  } else {
    return value;
  }
}

std::string FormatList(std::string_view format, fmt::format_args arguments);

}  // namespace Detail

/// Fills "{0}", "{1:.2f}", ... without a locale. Booleans print as True and False, enumerations by name, an absent
/// optional as nothing, an exception with its type, and a class through its ToString(). A bad format throws
/// FormatError.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return Detail::FormatList(format, fmt::make_format_args(Detail::Printable(args)...));
}

template <class T>
std::string ToText(const T& value) {
  return Format("{0}", value);
}

}  // namespace Tessaroc
