#pragma once

#include "host/ui/controls.h"
#include "shell/views/ui_base_ctrl.h"

namespace Framework::XUI {

class UIView;

/// The logic of one view. The class's name gives the view's address: UILoadingCtrl belongs to "UILoading.pretil".
class UICtrl : public UIBaseCtrl {
 public:
  Host::Ref<XUI::UIView> UIView() const;
  std::string ResName() const;

  const Host::Ref<Host::SceneObject>& ContentRoot() const { return _contentRoot; }
  const Tessaroc::Value& ShowAnimParam() const { return _showAnimParam; }
  const Tessaroc::Value& HideAnimParam() const { return _hideAnimParam; }

  /// The number of shows that have started.
  int DynamicShowId() const { return m_dynamicShowId; }

  bool CloseWhenMaskClick() const { return _closeWhenMaskClick; }
  void SetCloseWhenMaskClick(bool close) { _closeWhenMaskClick = close; }

  virtual void OnCull() { Trace("OnCull"); }
  virtual void OnUnCull() { Trace("OnUnCull"); }
  virtual void OnShowAnimStart();
  virtual void OnShowAnimEnd() { Trace("OnShowAnimEnd"); }
  virtual void OnHideAnimStart() { Trace("OnHideAnimStart"); }
  virtual void OnHideAnimEnd() { Trace("OnHideAnimEnd"); }

  /// Fills the widgets, at the start of every show.
  virtual void Refresh() {}
  /// False refuses a show.
  virtual bool IsCanShow() { return true; }
  virtual void OnBtnCloseClick() { CloseMe(_animWhenBtnBaseClose); }

  void CloseMe(bool anim);

  void Describe(Host::Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

  // The three references are, unless the template sets them, the children of those names.
  Host::Ref<Host::Button> _btnBaseClose;
  bool _animWhenBtnBaseClose = true;
  Host::Ref<Host::Image> _imgBaseMask;
  bool _closeWhenMaskClick = true;
  Host::Ref<Host::SceneObject> _contentRoot;
  Tessaroc::Value _showAnimParam;
  Tessaroc::Value _hideAnimParam;

 private:
  void Trace(std::string_view hook) const;

  int m_dynamicShowId = 0;
};

/// On a view's background: a click hides the view.
class UIImageMaskClick final : public Host::Component, public Host::UiHandler {
 public:
  const Host::Ref<XUI::UICtrl>& UICtrl() const { return m_controller; }
  void SetUICtrl(Host::Ref<XUI::UICtrl> controller) { m_controller = std::move(controller); }

 private:
  bool Handles(Host::UiEvent::Kind kind) const override { return kind == Host::UiEvent::Kind::Click; }
  void Handle(const Host::UiEvent&) override;

  Host::Ref<XUI::UICtrl> m_controller;
};

}  // namespace Framework::XUI
