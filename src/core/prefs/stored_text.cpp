#include "core/prefs/stored_text.h"

#include <charconv>
#include <cmath>

namespace Framework::Prefs {
namespace {

/// The shortest digits that read back as `value`, laid out as fixed or as scientific text like the platform's
/// general number format: scientific when the decimal exponent passes `precision`, or for less than 0.0001.
template <std::floating_point T>
std::string General(T value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
  const std::string_view text(buffer, written.ptr);
  const size_t e = text.find('e');
  std::string digits(text.substr(0, e));
  std::erase(digits, '.');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

  std::string out = std::signbit(value) ? "-" : "";
  const int size = static_cast<int>(digits.size());
  const int scale = exponent + 1;
  if (scale > std::max(size, precision) || scale < -3) {
    out += digits.substr(0, 1);
    if (size > 1) out += "." + digits.substr(1);
    const std::string magnitude = std::to_string(std::abs(exponent));
    return out + (exponent < 0 ? "E-" : "E+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
  }
  if (scale <= 0) return out + "0." + std::string(-scale, '0') + digits;
  if (scale >= size) return out + digits + std::string(scale - size, '0');
  return out + digits.substr(0, scale) + "." + digits.substr(scale);
}

}  // namespace

std::string GeneralText(float value) { return General(value, 7); }
std::string GeneralText(double value) { return General(value, 15); }

}  // namespace Framework::Prefs
