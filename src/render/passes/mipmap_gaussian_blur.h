#pragma once

#include <algorithm>
#include <cmath>

namespace MipmapGaussianBlur {

inline constexpr float ln4 = 1.3862944f;

/// The share, from 0 to 1, that one level of a mip pyramid has in a gaussian blur.
inline float CalcBlendWeight(float sigma, float level) {
  const float a = std::exp2(level + level);
  const float b = sigma * sigma * 6.2831855f;
  // Where both sides overflow, the quotient is taken apart.
  const float weight = a * a * ln4 / (b * (b + a));
  return std::clamp(std::isnan(weight) ? std::fmin(a / b * ln4 / (b / a + 1), 1.f) : weight, 0.f, 1.f);
}

}  // namespace MipmapGaussianBlur
