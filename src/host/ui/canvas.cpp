/*
 * Describes the canvas components' fields and computes the scale that fits a reference layout to
 * the current screen.
 */
#include "host/ui/canvas.h"

#include "host/scene/fields.h"
#include "host/system/screen.h"

namespace Host {

void Canvas::Describe(Fields& fields) { fields("sortingOrder", sortingOrder); }

float CanvasScaler::PixelsPerUnit() const {
  const Vec2 ratio = Vec2(Screen::Size()) / glm::max(referenceResolution, 1.0f);
  // A geometric blend of both ratios: 2560 by 720 against 1280 by 720 gives 2 and 1, so a match of
  // 0.5 yields about 1.41.
  return std::pow(ratio.x, 1 - matchWidthOrHeight) * std::pow(ratio.y, matchWidthOrHeight);
}

void CanvasScaler::Describe(Fields& fields) {
  fields("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight);
}

void GroupAlpha::Describe(Fields& fields) { fields("alpha", alpha); }

}  // namespace Host
