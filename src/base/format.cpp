/*
 * Lets fmt fill in the type-erased arguments that Format collects, and rethrows its complaint as a
 * FormatError quoting the format.
 */
#include "base/format.h"

#include <fmt/format.h>

namespace Tessaroc::Detail {

std::string FormatList(std::string_view format, fmt::format_args arguments) {
  try {
    return fmt::vformat(format, arguments);
  } catch (const fmt::format_error& error) {
    throw FormatError(fmt::format("{} in the format \"{}\"", error.what(), format));
  }
}

}  // namespace Tessaroc::Detail
