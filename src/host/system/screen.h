#pragma once

#include "host/system/math.h"

/// The surface that the application is shown on, in pixels from its bottom left corner.
namespace Host::Screen {

/// 1280 by 720 until it is set.
glm::ivec2 Size();

/// For the window. Each side is at least 1.
void SetSize(glm::ivec2 size);

}  // namespace Host::Screen
