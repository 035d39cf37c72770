/*
 * Finds the quit dialog once, at creation, and opens it when the back key is released. What the
 * dialog shows passes through the shared struct of UIBackConfirmSubCtrl.
 */
#include "boot/back_button_manager.h"

#include "core/helpers/morva_extension.h"
#include "host/scene/fields.h"

namespace Boot {
namespace {

constexpr int kQuestionText = 10;
constexpr int kStayText = 12;
constexpr int kQuitText = 13;

}  // namespace

void BackButtonManager::Describe(Host::Fields& fields) { fields("_hotLang", _hotLang); }

void BackButtonManager::OnCreate() {
  const auto object = Framework::Utils::MorvaExtension::FindTransform({}, "XUIRoot/__Canvas/LayerTop/BackConfirm");
  _confirm = object->GetComponent<UIBackConfirmSubCtrl>();
}

void BackButtonManager::OnLateUpdate() {
  if (Host::Input::WasReleased(Host::Input::Key::Back)) OnPressEscape();
}

void BackButtonManager::OnPressEscape() {
  // With no dialog, or with one already on screen, the key has no effect.
  if (!_confirm || _confirm->IsShow()) return;
  // Must be filled before Show, because the dialog's OnEnable copies the texts into its labels.
  UIBackConfirmSubCtrl::_confirm() = {
      ._content = _hotLang->GetText(kQuestionText),
      ._leftText = _hotLang->GetText(kStayText),
      ._rightText = _hotLang->GetText(kQuitText),
      ._leftClick = {_confirm.Get(), &UIBackConfirmSubCtrl::Hide},
  };
  _confirm->Show();
}

}  // namespace Boot
