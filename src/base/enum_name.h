#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <optional>
#include <string>
#include <string_view>

// An enumeration gets its names from BOOST_DESCRIBE_ENUM, written next to it.
namespace Tessaroc {

/// Calls `visit(name, value)` for each enumerator; for none when the enumeration is not described.
template <class Enum, class Visit>
void ForEachEnumerator(Visit visit) {
  if constexpr (boost::describe::has_describe_enumerators<Enum>::value) {
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>([&](auto e) { visit(e.name, e.value); });
  }
}

/// The first name of `value`, or its number when it has none.
template <class Enum>
std::string EnumName(Enum value) {
  const char* found = nullptr;
  ForEachEnumerator<Enum>([&](const char* name, Enum candidate) {
    if (!found && candidate == value) found = name;
  });
  return found ? found : std::to_string(+static_cast<std::underlying_type_t<Enum>>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view text) {
  std::optional<Enum> found;
  ForEachEnumerator<Enum>([&](const char* name, Enum candidate) {
    if (text == name) found = candidate;
  });
  return found;
}

}  // namespace Tessaroc
