#pragma once

#include <string>
#include <vector>

#include "core/events/aot_event_manager.h"
#include "host/scene/component.h"

namespace Game {

/// The first object of the game, which takes over from the shell once the login scene is loaded.
class GameOrigin final : public Host::Component {
 public:
  /// The scenes that the start leads through. The shell loads the first.
  void RegisterLoadScenes(std::vector<std::string> scenes) { m_scenes = std::move(scenes); }

  // Each goes behind the loading view, and then shows the scene's own view.
  static void GoToLogin();
  static void GoToGame();

 private:
  void OnCreate() override;
  void OnSceneProgress(const Framework::Utils::AOTEventManager::Payload& payload);

  std::vector<std::string> m_scenes;
};

}  // namespace Game
