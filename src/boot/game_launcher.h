#pragma once

#include "core/modules/game_entry.h"
#include "shell/windows/lua_manager.h"
#include "shell/windows/window_manager.h"

namespace Tessaroc::Framework {

namespace Http {
class HttpManager;
}

BOOST_DEFINE_ENUM_CLASS(AssetSystemType, BundleLoader, SelfManaged)

/// Runs a game on the module framework; a scene of that game carries it. In its first frame it installs the logging
/// provider, makes the standard modules and, once the bundle loader is ready if it is wanted, starts the game's entry.
class GameLauncher final : public Host::Component {
 public:
  // Null while no launcher runs.
  static Framework::Lua::LuaManager* Lua();
  static Framework::UI::UIManager* UI();
  static Framework::Http::HttpManager* Http();

  /// Null until it is made, and when that fails.
  IGameEntry* GameEntry() const { return m_entry.get(); }

  /// Looked for in the code module GameEntryAssembly, then in the TypeRegistry, then in every module as loaded.
  std::string GameEntryTypeName;
  std::string GameEntryAssembly = "Shell";
  AssetSystemType AssetSystem = AssetSystemType::SelfManaged;

 private:
  void Describe(Host::Fields& fields) override;
  void OnCreate() override { Owner().KeepAcrossScenes(); }
  void OnFirstFrame() override;
  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { LoggerManager::Shutdown(); }
  void OnDestroy() override;

  void StartGame();
  Factory<IGameEntry> FindEntryType() const;

  std::unique_ptr<IGameEntry> m_entry;
};

}  // namespace Tessaroc::Framework
