#pragma once

#include "base/event.h"
#include "core/lua/lua_interfaces.h"
#include "host/ui/canvas.h"

namespace Tessaroc::Framework::UI {

/// The component of an open window. Unless the window's name W ends in "_cs", its creation requires the Lua module
/// "ui/Wlogic" and calls W.BindView with the window, as a boxed Host::Ref<UIWnd>.
class UIWnd final : public Host::Component {
 public:
  static constexpr const char* BindMethod = "BindView";
  static constexpr int GroupDepthFactor = 1000;
  static constexpr int DepthFactor = 10;

  /// They start empty; the Lua logic may fill them while it is bound.
  struct WindowEvents {
    Event<void()> OnInit;
    Event<void()> OnEnter;
    Event<void()> OnExit;
    Event<void()> OnClose;
    Event<void()> OnUpdate;
  };

  const std::string& UIName() const { return m_name; }
  int DepthInGroup() const { return m_depthInGroup; }

  /// The sorting order of the canvas on the window's root. Without one these throw NullReferenceError.
  int Depth() const { return m_canvas->sortingOrder.value_or(0); }
  void SetDepth(int depth) { m_canvas->sortingOrder = depth; }
  void RefreshDepth(int groupDepth, int depthInGroup);

  WindowEvents Events;

 private:
  void OnCreate() override;
  void OnEnable() override { Events.OnEnter(); }
  void OnDisable() override { Events.OnExit(); }
  void OnUpdate() override { Events.OnUpdate(); }
  void OnDestroy() override { Events.OnClose(); }
  void BindLogic();

  std::string m_name;
  int m_depthInGroup = 0;
  Host::Ref<Host::Canvas> m_canvas;
  std::shared_ptr<LuaModule::Runtime::Interfaces::ILuaTable> m_logicEnv;
};

}  // namespace Tessaroc::Framework::UI
