#pragma once

#include <string>
#include <string_view>

namespace Tessaroc::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// False for stray or missing continuation bytes, overlong forms, surrogates and values above U+10FFFF.
bool IsValid(std::string_view text);

/// The code points of `text`. Each invalid byte gives kReplacement.
std::u32string Decode(std::string_view text);

/// Appends a code point; one that UTF-8 cannot hold becomes kReplacement.
void Append(std::string& text, char32_t codePoint);

/// `text` with each invalid byte replaced by kReplacement.
std::string Repair(std::string_view text);

std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace Tessaroc::Utf8
