#pragma once

#include <optional>

#include "host/scene/scene_object.h"

namespace Host {

/// Draws the graphics on and below its object, parents first. Disabling it hides them all, while they run on.
class Canvas final : public Component {
 public:
  /// Higher orders are drawn later. Without one, a canvas takes that of the canvas above it, or 0.
  std::optional<int> sortingOrder;

  bool IsOutermost() const { return !Owner().Parent() || !Owner().Parent()->GetComponentAbove<Canvas>(); }

  void Describe(Fields& fields) override;
};

/// Beside an outermost canvas: makes a layout for one resolution fit every screen.
class CanvasScaler final : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;  ///< 0 keeps the reference width, 1 the height.

  float PixelsPerUnit() const;

  void Describe(Fields& fields) override;
};

/// Beside a canvas: while it is enabled, the pointer can hit that canvas's own graphics.
class Raycaster final : public Component {};

/// Fades every graphic on and below its object.
class GroupAlpha final : public Component {
 public:
  float alpha = 1;

  void Describe(Fields& fields) override;
};

}  // namespace Host
