#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

// Text helpers that no locale affects. Case and white space are those of ASCII.
namespace Tessaroc {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
inline bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces, so the result is never empty. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Calls `each` with the pieces that Split gives, in order, without allocating, as long as it returns true. Returns
/// whether it returned true for every piece.
template <class Each>
bool EveryPiece(std::string_view text, char separator, Each each) {
  for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
    if (!each(text.substr(0, at))) return false;
  }
  return each(text);
}
std::string Join(std::span<const std::string> pieces, std::string_view separator);

/// Two lower-case digits for each byte.
std::string ToHex(ByteView bytes);

/// Every byte but letters, digits and "-._~" as "%XX".
std::string PercentEncode(std::string_view text);

/// The number that the whole of `text` spells in decimal, allowing white space around it and a plus sign.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace Tessaroc
