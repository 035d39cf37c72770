#include "game_origin.h"

#include "core/logging/logger_provider.h"
#include "shell/assets/ui_loading_ctrl.h"
#include "shell/assets/xscene_manager.h"
#include "shell/views/ui_manager.h"
#include "views.h"

namespace Game {
namespace {

using Framework::Resource::AssetManager::UILoadingCtrl;
using Framework::Resource::AssetManager::XSceneManager;
using Framework::Utils::AOTEventManager;
using Framework::XUI::UIManager;
namespace AOTEventType = Framework::Utils::AOTEventType;

template <class View>
void GoTo(std::string scene) {
  UIManager::Instance()->HideAllWithFilter();
  XSceneManager::Instance()->LoadScene(std::move(scene),
                                       [](Host::Ref<Host::Scene>) { UIManager::Instance()->ShowView<View>(); });
}

}  // namespace

void GameOrigin::GoToLogin() { GoTo<UILoginCtrl>("Login.morva"); }
void GameOrigin::GoToGame() { GoTo<UIHudCtrl>("Game.morva"); }

void GameOrigin::OnCreate() {
  // The game has no launcher, which would do this: the libraries log from the hand-over on, before the game connects.
  Tessaroc::LoggerManager::SetCurrentLoggerProvider(
      std::make_shared<Tessaroc::Log4NetForMorva::Runtime::Log4NetLoggerProvider>());
  Owner().KeepAcrossScenes();
  AOTEventManager::AddListener(AOTEventType::Loading_Scene_Progress, {this, &GameOrigin::OnSceneProgress});
}

void GameOrigin::OnSceneProgress(const AOTEventManager::Payload& payload) {
  const float progress = payload->at(1).Get<float>();
  AOTEventManager::BroadCast(AOTEventType::Loading_Progress_Event, Tessaroc::Value(progress));
  if (progress < 1) return;

  AOTEventManager::BroadCast(AOTEventType::SDK_TraceEvent_GameInitLoad, Tessaroc::Value("success"));
  if (m_scenes.size() > 1) return GoToGame();
  UIManager::Instance()->HideView<UILoadingCtrl>(false);
  UIManager::Instance()->ShowView<UILoginCtrl>();
}

}  // namespace Game
