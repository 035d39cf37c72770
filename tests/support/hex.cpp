/*
 * Turns hexadecimal text into bytes, a pair of digits at a time.
 */
#include "support/hex.h"

#include <string>

namespace Testing {

Tessaroc::Bytes Hex(std::string_view digits) {
  Tessaroc::Bytes bytes;
  // At the end, or for blank text, the search yields npos, which ends the loop.
  for (size_t i = digits.find_first_not_of(' '); i < digits.size(); i = digits.find_first_not_of(' ', i + 2)) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

}  // namespace Testing
