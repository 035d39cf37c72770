#pragma once

#include <string>
#include <string_view>

#include "host/scene/component.h"
#include "host/system/console.h"

namespace Host::Detail {

/// Where a hook of `component` runs, for the exception entry:
/// "OnUpdate of Game.Windsock on "Harbour/Windsock", scene "Game"".
std::string HookPlace(const Component& component, std::string_view hook);

/// Calls `function`, a hook of `component`; an exception from it becomes an entry that names the hook, the component's
/// type, its object and its scene.
template <class Function>
void GuardHook(const Component& component, std::string_view hook, Function&& function) {
  try {
    function();
  } catch (...) {
    Console::CurrentException(HookPlace(component, hook));
  }
}

}  // namespace Host::Detail
