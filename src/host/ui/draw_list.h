#pragma once

#include <vector>

#include "host/ui/graphics.h"

namespace Host {

/// What the canvases and immediate windows show now, back to front.
std::vector<DrawItem> BuildDrawList();

/// The topmost graphic that takes hits at a pixel, whatever its alpha.
Ref<Graphic> HitTest(Vec2 pixel);

}  // namespace Host
