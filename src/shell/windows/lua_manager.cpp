#include "shell/windows/lua_manager.h"

namespace Tessaroc::Framework::Lua {
namespace {

struct GCInterval {
  float seconds = 10;
};

}  // namespace

void LuaManager::SetGCInterval(float interval) { Global<GCInterval>().seconds = interval; }

void LuaManager::Update(float elapseTime, float) {
  const Plugin plugin = m_plugin;
  if (!plugin || (m_gcTime += elapseTime) < Global<GCInterval>().seconds) return;
  m_gcTime = 0;
  plugin->Tick();
}

}  // namespace Tessaroc::Framework::Lua
