#pragma once

#include "host/ui/controls.h"

namespace Tessaroc::Framework {

namespace UI {

class UIExtension {
 public:
  static Host::Ref<Host::Text> GetText(const Host::SceneObject& t) { return t.GetComponent<Host::Text>(); }
  static Host::Ref<Host::Button> GetButton(const Host::SceneObject& t) { return t.GetComponent<Host::Button>(); }
};

}  // namespace UI

namespace Utility {

class Util {
 public:
  /// "B/C" for C below `root`; from the topmost object on when `root` is not above it.
  static std::string GetTransformPath(const Host::Ref<Host::SceneObject>& t,
                                      const Host::Ref<Host::SceneObject>& root = {}) {
    if (!t) return {};
    return t->Parent() && t->Parent() != root ? GetTransformPath(t->Parent(), root) + "/" + t->Name() : t->Name();
  }
};

}  // namespace Utility

}  // namespace Tessaroc::Framework
