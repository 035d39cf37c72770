#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Framework::Resource::HotUpdate {

/// Two to four numbers joined by dots. A number that is not given counts lower than any: 1.2 is below 1.2.0.
class HotVersion {
 public:
  static std::optional<HotVersion> TryParse(std::string_view text);
  /// Throws FormatError.
  static HotVersion Parse(std::string_view text);

  HotVersion MajorMinor() const;
  std::string ToString() const;

  auto operator<=>(const HotVersion&) const = default;

 private:
  static constexpr int kNotGiven = -1;

  HotVersion() = default;

  std::array<int, 4> m_numbers{kNotGiven, kNotGiven, kNotGiven, kNotGiven};
};

}  // namespace Framework::Resource::HotUpdate
