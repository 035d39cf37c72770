#pragma once

#include "host/system/math.h"

namespace Tessaroc::Rendering {

/// One Gerstner wave.
struct Wave {
  Wave() = default;
  Wave(float amp, float dir, float length, Host::Vec2 org, bool omni, float steepness)
      : amplitude(amp), direction(dir), wavelength(length), origin(org), onmiDir(omni ? 1 : 0), peak(steepness) {}

  float amplitude = 0;
  float direction = 0;  ///< Degrees from +Z towards +X.
  float wavelength = 0;
  Host::Vec2 origin{0};
  float onmiDir = 0;  ///< At 1 it spreads from the origin.
  float peak = 0;
};

}  // namespace Tessaroc::Rendering
