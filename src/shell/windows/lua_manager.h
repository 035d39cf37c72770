#pragma once

#include "core/logging/logger.h"
#include "core/lua/lua_interfaces.h"
#include "core/modules/framework_entry.h"

namespace Tessaroc::Framework::Lua {

/// Ticks the game's Lua plug-in at an interval of scaled time, at most once a frame.
class LuaManager final : public FrameworkModule {
 public:
  using Plugin = std::shared_ptr<LuaModule::Runtime::Interfaces::ILuaPlugin>;

  /// Null stops the ticks.
  void SetLuaPlugin(Plugin plugin) { m_plugin = std::move(plugin); }

  /// In seconds; 10 at first.
  static void SetGCInterval(float interval);

  void Init() override {}
  void Update(float elapseTime, float realElapseTime) override;
  void LateUpdate() override {}
  void Shutdown() override {}

 private:
  Plugin m_plugin;
  float m_gcTime = 0;
};

/// How Lua code writes to the log.
class LuaLogger {
 public:
  static void LogDebug(const auto& message) { kLog->Debug(message); }
  static void LogWarn(const auto& message) { kLog->Warn(message); }
  static void LogError(const auto& message) { kLog->Error(message); }

 private:
  static constexpr LazyLogger<"LUA"> kLog{};
};

}  // namespace Tessaroc::Framework::Lua
