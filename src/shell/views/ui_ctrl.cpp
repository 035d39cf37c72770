/*
 * Ties a controller to its view: it finds the standard widgets, wires the close button and the
 * mask, and passes close requests to UIManager under the name derived from its class. Widgets are
 * resolved on creation and wired on the first frame.
 */
#include "shell/views/ui_ctrl.h"

#include "core/helpers/morva_extension.h"
#include "host/scene/fields.h"
#include "shell/views/ui_log.h"
#include "shell/views/ui_manager.h"

namespace Framework::XUI {

using Host::Ref;
using Host::SceneObject;

Ref<UIView> UICtrl::UIView() const { return Owner().GetComponent<XUI::UIView>(); }

// Uses the dynamic type, so a call from this base class still gives the derived controller's
// address.
std::string UICtrl::ResName() const {
  return UIManager::GetResNameFromCtrlName(Tessaroc::SimpleTypeName(typeid(*this)));
}

void UICtrl::Describe(Host::Fields& fields) {
  UIBaseCtrl::Describe(fields);
  fields("_btnBaseClose", _btnBaseClose)("_animWhenBtnBaseClose", _animWhenBtnBaseClose);
  fields("_imgBaseMask", _imgBaseMask)("_closeWhenMaskClick", _closeWhenMaskClick);
  fields("_contentRoot", _contentRoot);
}

void UICtrl::OnCreate() {
  UIBaseCtrl::OnCreate();
  const Ref<SceneObject> close = Owner().Find("_btnBaseClose");
  const Ref<SceneObject> mask = Owner().Find("_imgBaseMask");
  // A reference that the template has set is kept; the child's name is just the fallback.
  if (!_btnBaseClose && close) _btnBaseClose = close->GetComponent<Host::Button>();
  if (!_imgBaseMask && mask) _imgBaseMask = mask->GetComponent<Host::Image>();
  if (!_contentRoot) _contentRoot = Owner().Find("_contentRoot");
}

void UICtrl::OnFirstFrame() {
  if (_btnBaseClose) _btnBaseClose->onClick.Add({this, &UICtrl::OnBtnCloseClick});
  if (!_imgBaseMask) return;
  Utils::MorvaExtension::GetOrAddComponent<UIImageMaskClick>(_imgBaseMask->Owner())->SetUICtrl(this);
}

void UICtrl::OnShowAnimStart() {
  // Counted before Refresh, so an override already sees the number of the new show.
  ++m_dynamicShowId;
  Trace("OnShowAnimStart");
  Refresh();
}

void UICtrl::CloseMe(bool anim) {
  UILog::LogFormat("UICtrl({0}):CloseMe {1}", ResName(), anim);
  UIManager::Instance()->HideView(ResName(), anim);
}

void UICtrl::Trace(std::string_view hook) const {
  // Tests the flag first, so that ResName is not built for a line that would be dropped.
  if (UILog::_enableLog()) UILog::LogFormat("UICtrl({0}):{1}", ResName(), hook);
}

void UIImageMaskClick::Handle(const Host::UiEvent&) {
  Host::Console::Log("Image被点击了！");
  // A mask click hides with animation whatever _animWhenBtnBaseClose says; that flag serves the
  // close button.
  if (m_controller && m_controller->CloseWhenMaskClick())
    UIManager::Instance()->HideView(m_controller->ResName(), true);
}

}  // namespace Framework::XUI
