#pragma once

#include "host/ui/ui_rect.h"

/// Common settings of a UI rectangle.
namespace Framework::XUI::RectTransformExtensions {

inline void ResetAnchoredPosition3D(Host::UiRect& target) { target.Owner().SetLocalPosition(Host::Vec3(0)); }

/// Puts the pivot on the parent's pivot, wherever the anchors are.
inline void ResetLocalPosition(Host::SceneObject& target) {
  target.SetLocalPosition(Host::Vec3(-Host::UiFrame::Of(target).anchorPoint, 0));
}
inline void ResetLocalPosition(Host::UiRect& target) { ResetLocalPosition(target.Owner()); }

inline void ResetLocalScaleToOne(Host::UiRect& target) { target.Owner().SetLocalScale(Host::Vec3(1)); }
inline void AnchorMinToZero(Host::UiRect& target) { target.anchorMin = Host::Vec2(0); }
inline void AnchorMinToCenter(Host::UiRect& target) { target.anchorMin = Host::Vec2(0.5f); }
inline void AnchorMaxToOne(Host::UiRect& target) { target.anchorMax = Host::Vec2(1); }
inline void AnchorMaxToCenter(Host::UiRect& target) { target.anchorMax = Host::Vec2(0.5f); }
inline void CenterPivot(Host::UiRect& target) { target.pivot = Host::Vec2(0.5f); }
inline void SizeDeltaToZero(Host::UiRect& target) { target.sizeDelta = Host::Vec2(0); }

inline void Copy(Host::UiRect& target, const Host::UiRect& from) {
  target.Owner().SetLocalScale(from.Owner().LocalScale());
  target.anchorMin = from.anchorMin;
  target.anchorMax = from.anchorMax;
  target.pivot = from.pivot;
  target.sizeDelta = from.sizeDelta;
  target.Owner().SetLocalPosition(from.Owner().LocalPosition());
}

inline void FullScreen(Host::UiRect& target, bool resetScaleToOne = true) {
  if (resetScaleToOne) ResetLocalScaleToOne(target);
  AnchorMinToZero(target);
  AnchorMaxToOne(target);
  CenterPivot(target);
  SizeDeltaToZero(target);
  ResetLocalPosition(target);
}

inline void Center(Host::UiRect& target, bool resetScaleToOne = true) {
  if (resetScaleToOne) ResetLocalScaleToOne(target);
  AnchorMinToCenter(target);
  AnchorMaxToCenter(target);
  CenterPivot(target);
  SizeDeltaToZero(target);
}

}  // namespace Framework::XUI::RectTransformExtensions
