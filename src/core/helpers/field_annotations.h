#pragma once

// Marks on stored fields, for an editor to read. Each is the field's own type, and does nothing at run time.

namespace Framework::Utils {

/// Shown, but not to be changed: `DisplayOnly<int> m_count;`.
template <class T>
using DisplayOnly = T;

}  // namespace Framework::Utils

namespace Tessaroc {

/// A curve that is kept inside a rectangle.
template <class Curve, float MinX = 0.0f, float MinY = 0.0f, float MaxX = 1.0f, float MaxY = 1.0f>
using ClampedCurveAttribute = Curve;

/// An integer that is shown as a mask of rendering layers.
template <class Integer>
using RenderingLayerMaskAttribute = Integer;

}  // namespace Tessaroc
