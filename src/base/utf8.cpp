/*
 * Reads UTF-8 through one strict step, Take, which shortens the view that it is given. IsValid
 * stops at the first failure, while Decode and Repair put kReplacement there and go on with the
 * next byte.
 */
#include "base/utf8.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace Tessaroc::Utf8 {
namespace {

bool IsScalar(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }
int EncodedLength(char32_t value) { return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4; }

/// Takes the first code point off `text`, or one invalid byte.
std::optional<char32_t> Take(std::string_view& text) {
  // `text` must not be empty. The lead byte goes before any check, so a failure uses up exactly
  // one byte and the callers' loops still advance.
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;

  // The leading one bits give the length: 0xE2 is 11100010, hence 3. A count of 1 marks a stray
  // continuation byte.
  const int length = std::countl_one(lead);
  const size_t following = length - 1;
  if (length < 2 || length > 4 || text.size() < following) return std::nullopt;
  char32_t value = lead & (0x7F >> length);
  for (const char byte : text.substr(0, following)) {
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (byte & 0x3F);
  }
  // Catches overlong forms: 0xC0 0x80 gives 0, which needs one byte, not two.
  if (!IsScalar(value) || EncodedLength(value) != length) return std::nullopt;
  text.remove_prefix(following);
  return value;
}

}  // namespace

bool IsValid(std::string_view text) {
  while (!text.empty()) {
    if (!Take(text)) return false;
  }
  return true;
}

std::u32string Decode(std::string_view text) {
  std::u32string result;
  while (!text.empty()) result += Take(text).value_or(kReplacement);
  return result;
}

void Append(std::string& text, char32_t codePoint) {
  if (!IsScalar(codePoint)) codePoint = kReplacement;
  const int length = EncodedLength(codePoint);
  // For length 3, 0xFF00 >> 3 is 0x1FE0. The cast to char keeps the low byte, 0xE0, which is the
  // lead marker.
  const unsigned marker = length == 1 ? 0 : 0xFF00 >> length;
  text += static_cast<char>(marker | codePoint >> 6 * (length - 1));
  for (int i = length - 2; i >= 0; --i) text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

std::string Repair(std::string_view text) {
  std::string result;
  while (!text.empty()) Append(result, Take(text).value_or(kReplacement));
  return result;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace Tessaroc::Utf8
