#include "views.h"

#include "base/format.h"
#include "boot_config.h"
#include "game_origin.h"
#include "host/scene/fields.h"
#include "shell/views/ui_manager.h"

namespace Game {

void UILoginCtrl::Describe(Host::Fields& fields) {
  UICtrl::Describe(fields);
  fields("play", m_play)("notice", m_notice)("server", m_server);
}

void UILoginCtrl::OnFirstFrame() {
  UICtrl::OnFirstFrame();
  m_play->onClick.Add(&GameOrigin::GoToGame);
  m_notice->onClick.Add([] { Framework::XUI::UIManager::Instance()->ShowView<UINoticeCtrl>(); });
}

void UILoginCtrl::Refresh() {
  const Origin::BootConfig& config = Origin::BootConfig::Current();
  m_server->text = Tessaroc::Format("Server {0}, channel {1}", config.owner, config.channel);
}

void UIHudCtrl::OnBtnCloseClick() { GameOrigin::GoToLogin(); }

}  // namespace Game
