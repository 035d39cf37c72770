#pragma once

#include <string>
#include <string_view>

#include "base/value.h"

namespace Tessaroc {

/// Objects become maps in their own order, arrays lists, whole numbers 64-bit integers and other numbers doubles.
/// A text that is not JSON gives nothing, as "null" does.
Value ParseJson(std::string_view text);

/// Without blanks. A box is written as the text of its type's name.
std::string ToJson(const Value& value);

}  // namespace Tessaroc
