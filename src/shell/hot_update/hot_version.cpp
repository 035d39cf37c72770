#include "shell/hot_update/hot_version.h"

#include "base/format.h"
#include "base/text.h"

namespace Framework::Resource::HotUpdate {

std::optional<HotVersion> HotVersion::TryParse(std::string_view text) {
  const std::vector<std::string_view> pieces = Tessaroc::Split(text, '.');
  HotVersion version;
  if (pieces.size() < 2 || pieces.size() > version.m_numbers.size()) return std::nullopt;
  for (size_t i = 0; i < pieces.size(); ++i) {
    version.m_numbers[i] = Tessaroc::ParseNumber<int>(pieces[i]).value_or(kNotGiven);
    if (version.m_numbers[i] < 0) return std::nullopt;
  }
  return version;
}

HotVersion HotVersion::Parse(std::string_view text) {
  if (const std::optional<HotVersion> version = TryParse(text)) return *version;
  throw Tessaroc::FormatError(Tessaroc::Format("\"{0}\" is no version", text));
}

HotVersion HotVersion::MajorMinor() const {
  HotVersion version = *this;
  version.m_numbers[2] = version.m_numbers[3] = kNotGiven;
  return version;
}

std::string HotVersion::ToString() const {
  std::vector<std::string> pieces;
  for (const int number : m_numbers) {
    if (number != kNotGiven) pieces.push_back(std::to_string(number));
  }
  return Tessaroc::Join(pieces, ".");
}

}  // namespace Framework::Resource::HotUpdate
