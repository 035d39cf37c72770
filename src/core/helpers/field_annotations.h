#pragma once

// Marks on stored fields, for an editor to read. A marked field has its own type, and the marks do nothing at run time.

namespace Framework::Utils {

/// Shown, but not to be changed: `DisplayOnly<int> m_count;`.
template <class T>
using DisplayOnly = T;

}  // namespace Framework::Utils

namespace Tessaroc {

/// Marks a field with editor attributes, which change nothing at run time:
/// `Annotated<Host::Curve, ClampedCurveAttribute(0, 0, 1, 1)> alphaByDepth;`.
template <class Field, auto... Attributes>
using Annotated = Field;

/// Keeps a curve inside the rectangle from (MinX, MinY) to (MaxX, MaxY).
struct ClampedCurveAttribute {
  constexpr ClampedCurveAttribute() = default;
  constexpr ClampedCurveAttribute(float minX, float minY, float maxX, float maxY)
      : MinX(minX), MaxX(maxX), MinY(minY), MaxY(maxY) {}

  float MinX = 0;
  float MaxX = 1;
  float MinY = 0;
  float MaxY = 1;
};

/// Shows an integer as a mask of rendering layers.
struct RenderingLayerMaskAttribute {};

}  // namespace Tessaroc
