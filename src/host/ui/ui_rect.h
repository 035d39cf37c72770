#pragma once

#include "host/scene/scene_object.h"

namespace Host {

/// Gives its object a rectangle inside that of its parent. An object without one fills its parent's.
///
/// The anchors are fractions of the parent's rectangle. The object's local position is the offset of its pivot from the
/// anchors, and it turns and scales about that pivot. Nothing is cached, so every answer is current.
class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100};  ///< Added to the span between the anchors.

  void Describe(Fields& fields) override;
};

/// An object's rectangle, in canvas units.
struct UiFrame {
  Vec2 size{0};
  Vec2 pivot{0.5f};
  Vec2 anchorPoint{0};  ///< Where a local position of zero puts the pivot, seen from the parent's pivot.
  Mat4 toScreen{1};     ///< From the rectangle, whose bottom left corner is the origin, to pixels.

  /// The outermost canvas fills the screen; outside a canvas the size starts from zero.
  static UiFrame Of(const SceneObject& object);

  /// The frame of `child`, whose parent has this one.
  UiFrame Below(const SceneObject& child) const;

  /// A pixel's place as fractions of the rectangle. Not finite when that has no area.
  Vec2 FractionAt(Vec2 pixel) const;
  bool Contains(Vec2 pixel) const;
  Vec2 CentreOnScreen() const { return TransformPoint(toScreen, Vec3(size / 2.0f, 0)); }
};

}  // namespace Host
