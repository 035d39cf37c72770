#include "shell/windows/ui_wnd.h"

#include "base/format.h"
#include "core/lua/lua_access_manager.h"

namespace Tessaroc::Framework::UI {

using LuaModule::Runtime::LuaAccessManager;

void UIWnd::RefreshDepth(int groupDepth, int depthInGroup) {
  m_depthInGroup = depthInGroup;
  SetDepth(groupDepth * GroupDepthFactor + depthInGroup * DepthFactor);
}

void UIWnd::OnCreate() {
  m_name = Owner().Name();
  m_canvas = Owner().GetComponent<Host::Canvas>();
  if (!m_name.ends_with("_cs")) BindLogic();
  Events.OnInit();
}

void UIWnd::BindLogic() {
  const auto lua = LuaAccessManager::Environment();
  if (!lua) throw NullReferenceError("the window " + m_name + " needs a Lua environment");
  // The name goes into Lua source, between quotes.
  if (m_name.find_first_of("'\\") != m_name.npos) throw ArgumentError(m_name + " cannot name a Lua module");
  const std::string chunkName = m_name + "logic";
  lua->DoString(Format("require 'ui/{0}'", chunkName), chunkName);
  m_logicEnv = LuaAccessManager::GetGlobalTable(m_name);
  if (const auto bind = m_logicEnv ? m_logicEnv->GetFunction(BindMethod) : nullptr) {
    bind->InstCall({Value::Box(Host::Ref(this))});
  }
}

}  // namespace Tessaroc::Framework::UI
