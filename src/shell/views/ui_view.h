#pragma once

#include <boost/describe/enum.hpp>
#include <memory>

#include "host/ui/canvas.h"
#include "shell/views/ui_animator.h"
#include "shell/views/ui_ctrl.h"
#include "shell/views/ui_settings.h"

namespace Host {
class Camera;
}

namespace Framework::XUI {

/// From the lowest to the highest. Each but the count names an object below the root canvas.
BOOST_DEFINE_FIXED_ENUM_CLASS(UILayerIndex, int, LayerBackGround, LayerNormal, LayerNormalUp, LayerPopup, LayerPopupUp,
                              LayerTip, LayerGuide, LayerBlock, LayerCount)

/// Marks the object of a layer.
class UILayer final : public Host::Component {};

/// On the root of a view, beside its controller, canvas, raycaster and group alpha. The view manager drives it.
class UIView final : public Host::Component {
 public:
  using Callback = Tessaroc::Delegate<void(UIView&)>;

  bool IsShowing() const { return m_isShowing; }
  bool IsHiding() const { return m_isHiding; }

  Host::Ref<Host::UiRect> RectTransform() const { return Owner().GetComponent<Host::UiRect>(); }
  Host::Ref<Host::Canvas> Canvas() const { return Owner().GetComponent<Host::Canvas>(); }
  Host::Ref<Host::GroupAlpha> CanvasGroup() const { return Owner().GetComponent<Host::GroupAlpha>(); }
  Host::Ref<Host::Raycaster> GraphicRaycaster() const { return Owner().GetComponent<Host::Raycaster>(); }
  Host::Ref<XUI::UICtrl> UICtrl() const { return Owner().GetComponent<XUI::UICtrl>(); }

  /// The controller's, or else the view's own object.
  Host::Ref<Host::SceneObject> ContentRoot() const;
  const std::string& ResName() const;

  UILayerIndex LayerIndex() const { return m_layerIndex; }
  bool NeedCache() const { return m_needCache; }
  bool IsFullScreen() const { return m_isFullScreen; }
  bool IsInStackManage() const { return m_isInStackManage; }
  bool CanTriggerCull() const { return m_isFullScreen && m_isInStackManage; }

  // Without an animation, both complete before they return.
  void Show(bool anim, Callback processViewOnShown = {});
  void Hide(bool anim, Callback processViewOnHidden = {});

  // These count the views that cover this one. True when drawing and input were really switched.
  bool Cull();
  bool UnCull();

  /// Forgets every cover, without telling the controller.
  void ResetCull();

  /// Moves the view to a render layer of the UI camera's culling mask, when it asks for that and is on none.
  void TryToAutoLayerByCamera(const Host::Ref<Host::Camera>& uiCamera);

  void Describe(Host::Fields& fields) override;

  bool _enableShowAnim = true;
  bool _enableHideAnim = true;

  /// For the view manager.
  Callback onDestroyed;

 private:
  void OnDestroy() override;
  std::shared_ptr<UIAnimator> Animator();
  void SetDrawn(bool drawn);

  bool m_isFullScreen = true;
  bool m_isInStackManage = true;
  UILayerIndex m_layerIndex = UILayerIndex::LayerPopup;
  bool m_needCache = true;
  std::string m_animTypeName{Const::KAnimTypeDefault};
  bool m_autoLayerByCameraCullMask = false;

  bool m_isShowing = false;
  bool m_isHiding = false;
  bool m_leftShrunk = false;  // By the default animator's hide.
  int m_cullCount = 0;
  std::shared_ptr<UIAnimator> m_animator;
  mutable std::string m_resName;
};

}  // namespace Framework::XUI
