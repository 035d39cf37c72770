#pragma once

#include <array>
#include <string>

#include "base/format.h"

namespace Tessaroc::Rendering {

inline constexpr int kMaxNumberedNames = 16;
using NumberedNames = std::array<std::string, kMaxNumberedNames>;

/// The format with each index. Kept in a static, it saves formatting names in every frame.
inline NumberedNames MakeNumberedNames(std::string_view format) {
  NumberedNames names;
  for (int i = 0; i < kMaxNumberedNames; ++i) names[i] = Format(format, i);
  return names;
}

inline std::string_view DownsamplePassName(int level) {
  static const NumberedNames names = MakeNumberedNames("DownSample {0}");
  return names.at(level);
}

inline std::string_view UpsamplePassName(int level) {
  static const NumberedNames names = MakeNumberedNames("UpSample {0}");
  return names.at(level);
}

}  // namespace Tessaroc::Rendering
