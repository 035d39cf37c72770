/*
 * Computes where objects lie on the screen. Of climbs from an object to the outermost canvas, or
 * to the root, and Below then works out one child's frame at a time on the way back down.
 * FractionAt undoes that mapping for a pixel, and Contains tests the result.
 */
#include "host/ui/ui_rect.h"

#include "host/scene/fields.h"
#include "host/system/screen.h"
#include "host/ui/canvas.h"

namespace Host {
namespace {

UiFrame ScreenFrame(const SceneObject& canvas) {
  const Ref<CanvasScaler> scaler = canvas.GetComponent<CanvasScaler>();
  const float scale = scaler ? scaler->PixelsPerUnit() : 1;
  return {.size = Vec2(Screen::Size()) / scale, .toScreen = ComposeMatrix(Vec3(0), kNoRotation, {scale, scale, 1})};
}

}  // namespace

void UiRect::Describe(Fields& fields) {
  fields("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta);
}

UiFrame UiFrame::Of(const SceneObject& object) {
  if (const Ref<Canvas> canvas = object.GetComponent<Canvas>(); canvas && canvas->IsOutermost()) {
    return ScreenFrame(object);
  }
  return (object.Parent() ? Of(*object.Parent()) : UiFrame()).Below(object);
}

UiFrame UiFrame::Below(const SceneObject& child) const {
  UiFrame frame{.size = size};
  Vec2 anchor = size * frame.pivot;
  if (const Ref<UiRect> rect = child.GetComponent<UiRect>()) {
    frame.size = size * (rect->anchorMax - rect->anchorMin) + rect->sizeDelta;
    frame.pivot = rect->pivot;
    // With a parent 200 wide, anchors 0.25 and 0.75, pivot 0 and sizeDelta 10, the width is 200 *
    // 0.5 + 10 = 110 and the anchor lies at 50.
    anchor = size * glm::mix(rect->anchorMin, rect->anchorMax, rect->pivot);
  }
  frame.anchorPoint = anchor - size * pivot;
  frame.toScreen = toScreen *
                   ComposeMatrix(Vec3(anchor, 0) + child.LocalPosition(), child.LocalRotation(), child.LocalScale()) *
                   ComposeMatrix(Vec3(-frame.size * frame.pivot, 0), kNoRotation, Vec3(1));
  return frame;
}

Vec2 UiFrame::FractionAt(Vec2 pixel) const {
  return glm::inverse(glm::mat2(toScreen)) * (pixel - Vec2(toScreen[3])) / size;
}

bool UiFrame::Contains(Vec2 pixel) const {
  const Vec2 fraction = FractionAt(pixel);
  // The upper edges are left out, so touching rectangles do not share a pixel. NaN and infinity
  // fail these tests, so a rectangle without area contains nothing.
  return fraction.x >= 0 && fraction.x < 1 && fraction.y >= 0 && fraction.y < 1;
}

}  // namespace Host
