#pragma once

#include <string_view>

#include "base/bytes.h"

namespace Testing {

/// Two hexadecimal digits a byte, such as "0801" or "08 01": blanks between bytes are skipped.
Tessaroc::Bytes Hex(std::string_view digits);

}  // namespace Testing
