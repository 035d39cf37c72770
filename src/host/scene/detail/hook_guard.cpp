/*
 * Builds the text that places a failed hook, using the component's most derived type rather than
 * Component.
 */
#include "host/scene/detail/hook_guard.h"

#include "base/format.h"
#include "host/scene/scene.h"
#include "host/scene/scene_object.h"

namespace Host::Detail {

std::string HookPlace(const Component& component, std::string_view hook) {
  std::string place = Tessaroc::Format("{0} of {1} on \"{2}\"", hook, Tessaroc::FullTypeName(typeid(component)),
                                       component.Owner().Path());
  // An unnamed scene, such as the storage of a template, is left out.
  if (const std::string& scene = component.Owner().OwningScene().Name(); !scene.empty())
    place += Tessaroc::Format(", scene \"{0}\"", scene);
  return place;
}

}  // namespace Host::Detail
