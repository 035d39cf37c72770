#pragma once

#include <cmath>
#include <cstdint>

namespace Tessaroc::Rendering {

/// Truncates and saturates. Either infinity gives the lowest integer, and a non-number gives 0.
inline int ToInt(float value) {
  if (std::abs(value) < 0x1p31f) return static_cast<int>(value);
  if (std::isnan(value)) return 0;
  return value > 0 && !std::isinf(value) ? INT32_MAX : INT32_MIN;
}

}  // namespace Tessaroc::Rendering
