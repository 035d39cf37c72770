/*
 * Carries a game from its first frame to its end. The first frame sets up logging and the modules,
 * then reaches StartGame either at once or through the bundle loader's callback, and StartGame
 * makes the entry from a factory found by name. From then on the frame, focus and pause events go
 * on to the entry, which is null before that, so each hook tests it. The module pointers sit in
 * one global struct, which the static accessors read.
 */
#include "boot/game_launcher.h"

#include <ranges>

#include "bundles/loader/asset_bundle_manager.h"
#include "core/logging/logger_provider.h"
#include "host/code/code_runtime.h"
#include "host/system/frame_time.h"
#include "wirelet/framework/http_manager.h"

namespace Tessaroc::Framework {
namespace {

using AssetBundleManager::Runtime::ResourceLoadInitError;
using Loader = AssetBundleManager::Runtime::AssetBundleManager;

struct StandardModules {
  Lua::LuaManager* lua = nullptr;
  UI::UIManager* ui = nullptr;
  Http::HttpManager* http = nullptr;
};

void MakeStandardModules() {
  StandardModules& modules = Global<StandardModules>();
  modules.lua = &FrameworkEntry::GetModule<Lua::LuaManager>();
  modules.ui = &FrameworkEntry::GetModule<UI::UIManager>();
  modules.http = &FrameworkEntry::GetModule<Http::HttpManager>();
}

}  // namespace

Lua::LuaManager* GameLauncher::Lua() { return Global<StandardModules>().lua; }
UI::UIManager* GameLauncher::UI() { return Global<StandardModules>().ui; }
Http::HttpManager* GameLauncher::Http() { return Global<StandardModules>().http; }

void GameLauncher::Describe(Host::Fields& fields) {
  fields("GameEntryTypeName", GameEntryTypeName)("GameEntryAssembly", GameEntryAssembly)("AssetSystem", AssetSystem);
}

void GameLauncher::OnFirstFrame() {
  LoggerManager::SetCurrentLoggerProvider(std::make_shared<Log4NetForMorva::Runtime::Log4NetLoggerProvider>());
  // Comes before StartGame on both paths, so that the entry finds Lua(), UI() and Http() filled
  // when it starts.
  MakeStandardModules();
  if (AssetSystem == AssetSystemType::SelfManaged) return StartGame();
  // When loading fails the error is only logged: m_entry stays null, and OnUpdate goes on serving
  // the framework's modules alone.
  Loader::Initialize({this, &GameLauncher::StartGame}, [](ResourceLoadInitError error) {
    Host::Console::Error(Format("AssetBundleManager初始化失败, error code = {0}", error));
  });
}

void GameLauncher::StartGame() {
  if (GameEntryTypeName.empty()) return Host::Console::Error("未设置游戏入口类型");
  const Factory<IGameEntry> make = FindEntryType();
  if (!make) return Host::Console::Error(Format("无法创建游戏入口, 游戏入口类型={0}", GameEntryTypeName));
  // Stored before it is started, so that GameEntry() already answers inside the entry's own
  // StartGame.
  m_entry = make();
  m_entry->StartGame();
}

Factory<IGameEntry> GameLauncher::FindEntryType() const {
  const auto& modules = Host::CodeRuntime::Modules();
  // Runs from the newest module to the oldest: if two are called GameEntryAssembly and both have
  // the type, the one loaded later wins.
  for (const Host::CodeModule& module : modules | std::views::reverse) {
    if (module.Name() != GameEntryAssembly) continue;
    if (const auto make = module.FindType<IGameEntry>(GameEntryTypeName)) return make;
  }
  if (const auto make = TypeRegistry::Find<IGameEntry>(GameEntryTypeName)) return make;
  for (const Host::CodeModule& module : modules) {
    if (const auto make = module.FindType<IGameEntry>(GameEntryTypeName)) return make;
  }
  return nullptr;
}

void GameLauncher::OnFixedUpdate() {
  if (m_entry) m_entry->FixedUpdate();
}

void GameLauncher::OnUpdate() {
  FrameworkEntry::Update(Host::FrameTime::Delta(), Host::FrameTime::UnscaledDelta());
  if (m_entry) m_entry->Update();
}

void GameLauncher::OnLateUpdate() {
  FrameworkEntry::LateUpdate();
  if (m_entry) m_entry->LateUpdate();
}

void GameLauncher::OnApplicationFocus(bool focused) {
  if (m_entry) m_entry->OnApplicationFocus(focused);
}

void GameLauncher::OnApplicationPause(bool paused) {
  if (m_entry) m_entry->OnApplicationPause(paused);
}

void GameLauncher::OnDestroy() {
  // Modules are shut down and their pointers cleared before the entry quits, so the accessors
  // return null inside QuitGame. Guard keeps a throw in either step from skipping the rest. The
  // entry object itself outlives Dispose, because it is freed with the launcher.
  Host::Console::Guard(&FrameworkEntry::ShutDown);
  Global<StandardModules>() = {};
  if (m_entry) Host::Console::Guard([&] { m_entry->QuitGame(); });
  Loader::Dispose();
}

}  // namespace Tessaroc::Framework
