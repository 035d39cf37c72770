/*
 * Declares two dialogs that take their content from one shared struct for each kind. A caller
 * fills the struct and then shows the dialog, whose OnEnable copies the texts. One button runs the
 * action in the struct and the other quits.
 */
#pragma once

#include <string>

#include "host/ui/controls.h"
#include "shell/views/ui_base_ctrl.h"

namespace Boot {

/// A question with two buttons.
class ConfirmDialog : public Framework::XUI::UISubCtrl {
 public:
  virtual void OnClickRight() = 0;
  virtual void OnClickLeft() = 0;

  void Describe(Host::Fields& fields) override;

  Host::Ref<Host::Button> _btnRight_Button;
  Host::Ref<Host::Button> _btnLeft_Button;
  Host::Ref<Host::Text> _txtContent_Text;
  Host::Ref<Host::Text> _txtRight_Text;
  Host::Ref<Host::Text> _txtLeft_Text;

 private:
  void OnFirstFrame() override;
};

// Has no left action, because the left button quits by itself.
struct HotConfirm {
  std::string _content;
  Tessaroc::Action _rightClick;
};

/// Shows an error of the update. Its left button quits.
class UIHotConfirmSubCtrl final : public ConfirmDialog {
 public:
  static HotConfirm& _confirm() { return Tessaroc::Global<HotConfirm>(); }

  // Reads the action at the click, not at the showing. If the struct is refilled while the dialog
  // is open, the old text stays but the new action runs.
  void OnClickRight() override { _confirm()._rightClick(); }
  void OnClickLeft() override;

  void Describe(Host::Fields& fields) override;

  Host::Ref<Host::Text> _txtTitleNotice_Text;

 private:
  void OnEnable() override { _txtContent_Text->text = _confirm()._content; }
};

// Has no right action, because the right button quits by itself.
struct BackConfirm {
  std::string _content;
  std::string _leftText;
  std::string _rightText;
  Tessaroc::Action _leftClick;
};

/// Asks whether to quit, which its right button does.
class UIBackConfirmSubCtrl final : public ConfirmDialog {
 public:
  static BackConfirm& _confirm() { return Tessaroc::Global<BackConfirm>(); }

  void OnClickRight() override;
  void OnClickLeft() override { _confirm()._leftClick(); }

 private:
  void OnEnable() override;
};

}  // namespace Boot
