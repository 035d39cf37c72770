/*
 * Ties the widgets of the login and the HUD to the Voyage component. The login's buttons start the
 * voyage or open the notice, and the voyage's lines come back through Evt_Progress into the status
 * text. The HUD reads what the voyage has gathered whenever it refreshes.
 */
#include "views.h"

#include "base/format.h"
#include "boot_config.h"
#include "game_origin.h"
#include "host/scene/fields.h"
#include "host/scene/scene.h"
#include "shell/views/ui_manager.h"
#include "voyage.h"

namespace Game {

void UILoginCtrl::Describe(Host::Fields& fields) {
  UICtrl::Describe(fields);
  fields("play", m_play)("notice", m_notice)("server", m_server)("status", m_status);
}

void UILoginCtrl::OnFirstFrame() {
  UICtrl::OnFirstFrame();
  m_play->onClick.Add([] { Host::Scenes::FindComponent<Voyage>()->SetSail(); });
  m_notice->onClick.Add([] { Framework::XUI::UIManager::Instance()->ShowView<UINoticeCtrl>(); });
  Host::Scenes::FindComponent<Voyage>()->Evt_Progress.Add({this, &UILoginCtrl::OnVoyageProgress});
}

void UILoginCtrl::OnDestroy() {
  // The voyage may already be gone here, hence the check. The pair must match the one added in
  // OnFirstFrame, or the voyage would go on calling a destroyed view.
  if (const auto voyage = Host::Scenes::FindComponent<Voyage>())
    voyage->Evt_Progress.Remove({this, &UILoginCtrl::OnVoyageProgress});
  UICtrl::OnDestroy();
}

void UILoginCtrl::OnVoyageProgress(const std::string& line) { m_status->text = line; }

void UILoginCtrl::Refresh() {
  const Origin::BootConfig& config = Origin::BootConfig::Current();
  m_server->text = Tessaroc::Format("Server {0}, channel {1}", config.owner, config.channel);
}

void UIHudCtrl::Describe(Host::Fields& fields) {
  UICtrl::Describe(fields);
  fields("news", m_news);
}

void UIHudCtrl::Refresh() {
  const auto voyage = Host::Scenes::FindComponent<Voyage>();
  // Without a greeting the tides stay hidden too.
  m_news->text = voyage->Greeting().empty() ? "" : voyage->Greeting() + "\n" + voyage->Tides();
}

void UIHudCtrl::OnBtnCloseClick() { GameOrigin::GoToLogin(); }

}  // namespace Game
