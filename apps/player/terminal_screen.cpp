/*
 * Compares each frame's texts with those of the frame before and prints the new ones.
 */
#include "terminal_screen.h"

#include <iostream>

#include "base/text.h"
#include "boot/confirm_dialogs.h"
#include "host/scene/scene.h"
#include "host/system/lifecycle.h"
#include "host/ui/draw_list.h"

void TerminalScreen::OnLateUpdate() {
  if (const auto dialog = Host::Scenes::FindComponent<Boot::UIHotConfirmSubCtrl>()) {
    std::cout << dialog->_txtContent_Text->text << std::endl;
    return Host::Lifecycle::RequestQuit(1);
  }
  std::set<std::string> shown;
  for (const Host::DrawItem& item : Host::BuildDrawList()) {
    // A text drawn twice in one frame is printed once. One that vanishes and later returns is
    // printed again, as m_shown holds just the last frame.
    if (item.text.empty() || !shown.insert(item.text).second || m_shown.contains(item.text)) continue;
    std::cout << "  | " << Tessaroc::Trim(item.text) << std::endl;
  }
  m_shown = std::move(shown);
}
