/*
 * Builds ASCII-only text operations on two per-character case maps, so bytes from 0x80 up pass
 * through a case change untouched. Trim and Split give views into the caller's text, which must
 * outlive them, while the other functions that return text build new strings. PercentEncode sends
 * ToHex's result through ToUpper, because ToHex gives lower-case digits.
 */
#include "base/text.h"

#include <algorithm>

namespace Tessaroc {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  // Text of nothing but white space has no first character to keep.
  if (first == text.npos) return {};
  // For " ab " the first is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at 0 and remove nothing, so the loop would not end.
  if (from.empty()) throw ArgumentError("the text to replace is empty");
  std::string result;
  // The search goes on behind each match and does not look at what was put in: "a" to "aa" turns
  // "ba" into "baa".
  for (size_t at; (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  EveryPiece(text, separator, [&](std::string_view piece) {
    pieces.push_back(piece);
    return true;
  });
  return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string result;
  for (const std::string& piece : pieces) {
    // Compares addresses, not content, so a later piece equal to the first still gets its
    // separator.
    if (&piece != pieces.data()) result += separator;
    result += piece;
  }
  return result;
}

std::string ToHex(ByteView bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string result;
  result.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) result.append({kDigits[byte >> 4], kDigits[byte & 15]});
  return result;
}

std::string PercentEncode(std::string_view text) {
  std::string result;
  for (const char c : text) {
    // Works byte by byte: a space becomes "%20", and a character of three UTF-8 bytes becomes
    // three escapes.
    const bool plain = (Lower(c) >= 'a' && Lower(c) <= 'z') || (c >= '0' && c <= '9') || Contains("-._~", {&c, 1});
    result += plain ? std::string(1, c) : "%" + ToUpper(ToHex(AsBytes({&c, 1})));
  }
  return result;
}

}  // namespace Tessaroc
