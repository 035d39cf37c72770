/*
 * Binds the buttons of both dialogs in their common base, where the virtual handlers lead each
 * click to the dialog at hand. The back dialog's labels are copied from its shared struct on
 * enabling, so later changes to the texts wait for the next time.
 */
#include "boot/confirm_dialogs.h"

#include "host/scene/fields.h"
#include "host/system/lifecycle.h"

namespace Boot {

void ConfirmDialog::Describe(Host::Fields& fields) {
  UISubCtrl::Describe(fields);
  fields("_btnRight_Button", _btnRight_Button)("_btnLeft_Button", _btnLeft_Button);
  fields("_txtContent_Text", _txtContent_Text)("_txtRight_Text", _txtRight_Text)("_txtLeft_Text", _txtLeft_Text);
}

void ConfirmDialog::OnFirstFrame() {
  _btnRight_Button->onClick.Add({this, &ConfirmDialog::OnClickRight});
  _btnLeft_Button->onClick.Add({this, &ConfirmDialog::OnClickLeft});
}

void UIHotConfirmSubCtrl::OnClickLeft() { Host::Lifecycle::RequestQuit(); }

void UIHotConfirmSubCtrl::Describe(Host::Fields& fields) {
  ConfirmDialog::Describe(fields);
  fields("_txtTitleNotice_Text", _txtTitleNotice_Text);
}

// Quitting is on the right here, but on the left in UIHotConfirmSubCtrl.
void UIBackConfirmSubCtrl::OnClickRight() { Host::Lifecycle::RequestQuit(); }

void UIBackConfirmSubCtrl::OnEnable() {
  _txtContent_Text->text = _confirm()._content;
  _txtLeft_Text->text = _confirm()._leftText;
  _txtRight_Text->text = _confirm()._rightText;
}

}  // namespace Boot
