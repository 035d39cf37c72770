#pragma once

#include "shell/views/ui_ctrl.h"

namespace Game {

/// Leads to the notice and to the game scene.
class UILoginCtrl final : public Framework::XUI::UICtrl {
 public:
  void Refresh() override;
  void Describe(Host::Fields& fields) override;

 private:
  void OnFirstFrame() override;

  Host::Ref<Host::Button> m_play;
  Host::Ref<Host::Button> m_notice;
  Host::Ref<Host::Text> m_server;
};

/// A popup that needs no code: its close button and its mask are wired by their names.
class UINoticeCtrl final : public Framework::XUI::UICtrl {};

/// Lies over the game scene. Its close button leads back to the login.
class UIHudCtrl final : public Framework::XUI::UICtrl {
 public:
  void OnBtnCloseClick() override;
};

}  // namespace Game
