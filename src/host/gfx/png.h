#pragma once

#include <span>

#include "base/bytes.h"
#include "host/system/math.h"

namespace Host {

/// An upright RGBA image from what ReadPixels gives: stored values, from the bottom row up.
Tessaroc::Bytes EncodePng(glm::ivec2 size, std::span<const Color> pixels);

}  // namespace Host
