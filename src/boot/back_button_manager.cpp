#include "boot/back_button_manager.h"

#include "core/helpers/morva_extension.h"
#include "host/scene/fields.h"

namespace Boot {
namespace {

constexpr int kQuestionText = 10;
constexpr int kStayText = 12;
constexpr int kQuitText = 13;

}  // namespace

void BackButtonManager::Describe(Host::Fields& fields) { fields("_hotLang", m_hotLang); }

void BackButtonManager::OnCreate() {
  const auto object = Framework::Utils::MorvaExtension::FindTransform({}, "XUIRoot/__Canvas/LayerTop/BackConfirm");
  m_dialog = object->GetComponent<UIBackConfirmSubCtrl>();
}

void BackButtonManager::OnLateUpdate() {
  if (Host::Input::WasReleased(Host::Input::Key::Back)) OnPressEscape();
}

void BackButtonManager::OnPressEscape() {
  if (!m_dialog || m_dialog->IsShow()) return;
  UIBackConfirmSubCtrl::_confirm() = {
      ._content = m_hotLang->GetText(kQuestionText),
      ._leftText = m_hotLang->GetText(kStayText),
      ._rightText = m_hotLang->GetText(kQuitText),
      ._leftClick = {m_dialog.Get(), &UIBackConfirmSubCtrl::Hide},
  };
  m_dialog->Show();
}

}  // namespace Boot
