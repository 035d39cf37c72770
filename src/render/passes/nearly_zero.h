#pragma once

#include <cmath>
#include <limits>

namespace Tessaroc::Rendering {

/// Within a few of the smallest steps that a float can take.
inline bool IsNearlyZero(float value) { return std::abs(value) < 8 * std::numeric_limits<float>::denorm_min(); }

}  // namespace Tessaroc::Rendering
