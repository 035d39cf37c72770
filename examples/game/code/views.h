#pragma once

#include "shell/views/ui_ctrl.h"

namespace Game {

/// Leads to the notice, and sets sail for the game scene, telling how the voyage goes.
class UILoginCtrl final : public Framework::XUI::UICtrl {
 public:
  void Refresh() override;
  void Describe(Host::Fields& fields) override;

 private:
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnVoyageProgress(const std::string& line);

  Host::Ref<Host::Button> m_play;
  Host::Ref<Host::Button> m_notice;
  Host::Ref<Host::Text> m_server;
  Host::Ref<Host::Text> m_status;
};

/// A popup that needs no code: its close button and its mask are wired by their names.
class UINoticeCtrl final : public Framework::XUI::UICtrl {};

/// Lies over the game scene, with what the voyage brought. Its close button leads back to the login.
class UIHudCtrl final : public Framework::XUI::UICtrl {
 public:
  void Refresh() override;
  void Describe(Host::Fields& fields) override;
  void OnBtnCloseClick() override;

 private:
  Host::Ref<Host::Text> m_news;
};

}  // namespace Game
