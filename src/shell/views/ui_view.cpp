#include "shell/views/ui_view.h"

#include "core/helpers/morva_extension.h"
#include "host/gfx/camera.h"
#include "host/scene/fields.h"
#include "shell/views/ui_log.h"
#include "shell/views/ui_manager.h"

namespace Framework::XUI {

void UIView::Describe(Host::Fields& fields) {
  fields("_isFullScreen", m_isFullScreen)("_isInStackManage", m_isInStackManage)("_layerIndex", m_layerIndex);
  fields("_needCache", m_needCache)("_animTypeName", m_animTypeName);
  fields("_autoLayerByCameraCullMask", m_autoLayerByCameraCullMask);
  fields("_enableShowAnim", _enableShowAnim)("_enableHideAnim", _enableHideAnim);
}

Host::Ref<Host::SceneObject> UIView::ContentRoot() const {
  return UICtrl()->ContentRoot() ? UICtrl()->ContentRoot() : Host::Ref(&Owner());
}

const std::string& UIView::ResName() const {
  if (m_resName.empty()) m_resName = UICtrl()->ResName();
  return m_resName;
}

void UIView::Show(bool anim, Callback processViewOnShown) {
  UILog::LogFormat("UIView:Show start {0}", ResName());
  m_isShowing = true;
  if (std::exchange(m_leftShrunk, false) && !(anim && _enableShowAnim && !m_animTypeName.empty())) {
    ContentRoot()->SetLocalScale(Host::Vec3(1));
    if (CanvasGroup()) CanvasGroup()->alpha = 1;
  }
  UICtrl()->OnShowAnimStart();
  if (!IsAlive()) return;

  const Tessaroc::Action complete{this, [this, processViewOnShown] {
                                    processViewOnShown(*this);
                                    if (IsAlive()) UICtrl()->OnShowAnimEnd();
                                    m_isShowing = false;
                                    UILog::LogFormat("UIView:Show end {0}", ResName());
                                  }};
  const std::shared_ptr<UIAnimator> animator = anim && _enableShowAnim ? Animator() : nullptr;
  animator ? animator->PlayShowAnim(*this, complete, UICtrl()->ShowAnimParam()) : complete();
}

void UIView::Hide(bool anim, Callback processViewOnHidden) {
  UILog::LogFormat("UIView({0}):Hide start", ResName());
  m_isHiding = true;
  UICtrl()->OnHideAnimStart();
  if (!IsAlive()) return;

  const Tessaroc::Action complete{this, [this, processViewOnHidden] {
                                    UICtrl()->OnHideAnimEnd();
                                    if (IsAlive()) processViewOnHidden(*this);
                                    m_isHiding = false;
                                    UILog::LogFormat("UIView({0}):Hide end", ResName());
                                  }};
  const std::shared_ptr<UIAnimator> animator = anim && _enableHideAnim ? Animator() : nullptr;
  m_leftShrunk = dynamic_cast<UIDefaultAnimator*>(animator.get()) != nullptr;
  animator ? animator->PlayHideAnim(*this, complete, UICtrl()->HideAnimParam()) : complete();
}

bool UIView::Cull() {
  UILog::LogFormat("UIView({0}):Cull count:{1}", ResName(), m_cullCount);
  if (m_cullCount++ != 0) return false;
  UILog::LogFormat("UIView({0}):Cull real do!", ResName());
  SetDrawn(false);
  UICtrl()->OnCull();
  return true;
}

bool UIView::UnCull() {
  UILog::LogFormat("UIView({0}):UnCull count:{1}", ResName(), m_cullCount);
  if (--m_cullCount > 0) return false;
  if (m_cullCount < 0) Host::Console::Error("LogError: _cullCount < 0, ResName: " + ResName());
  m_cullCount = 0;
  UILog::LogFormat("UIView({0}):UnCull real do!", ResName());
  SetDrawn(true);
  UICtrl()->OnUnCull();
  return true;
}

void UIView::ResetCull() {
  if (std::exchange(m_cullCount, 0) > 0) SetDrawn(true);
}

void UIView::SetDrawn(bool drawn) {
  if (Canvas()) Canvas()->SetEnabled(drawn);
  if (GraphicRaycaster()) GraphicRaycaster()->SetEnabled(drawn);
}

void UIView::TryToAutoLayerByCamera(const Host::Ref<Host::Camera>& uiCamera) {
  if (!m_autoLayerByCameraCullMask || !uiCamera) return;
  const uint32_t cullingMask = uiCamera->cullingMask;
  if (cullingMask == 0 || (cullingMask >> Owner().Layer() & 1)) return;
  const int layer = UIManager::GetFirstLayerInMask(cullingMask);
  UILog::LogFormat("change {0} layer to {1}", Owner().Name(), layer);
  Utils::MorvaExtension::SetLayerRecursively(Owner(), layer);
}

std::shared_ptr<UIAnimator> UIView::Animator() {
  if (!m_animator) m_animator = UIManager::Instance()->CreateAnimator(m_animTypeName);
  return m_animator;
}

void UIView::OnDestroy() {
  if (m_animator) m_animator->KillAnim();
  onDestroyed(*this);
}

}  // namespace Framework::XUI
