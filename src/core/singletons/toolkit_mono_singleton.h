#pragma once

#include "core/logging/logger.h"
#include "host/scene/scene.h"

namespace Tessaroc::Core::Primitives {

/// A component that is found or made on first use. Once any T is destroyed, or the application quits, there is none for
/// good. An override of the two hooks calls these. Main thread only.
template <class T>
class MonoSingleton : public Host::Component {
 public:
  static Host::Ref<T> Instance() {
    Slot& slot = Global<Slot>();
    if (slot.shuttingDown) {
      OrSilent(LoggerManager::GetLogger(SimpleTypeName(typeid(T))).get())
          .WarnFormat("[Singleton] Instance '{0}' already destroyed. Returning null.", FullTypeName(typeid(T)));
      return {};
    }
    if (!slot.instance) slot.instance = Host::Scenes::FindComponent<T>();
    if (!slot.instance) {
      const auto object = Host::SceneObject::Create({});
      slot.instance = object->template AddComponent<T>();
      object->SetName(FullTypeName(typeid(T)) + " (Singleton)");
      object->KeepAcrossScenes();
    }
    return slot.instance;
  }

 protected:
  void OnApplicationQuit() override { Global<Slot>().shuttingDown = true; }
  void OnDestroy() override { Global<Slot>().shuttingDown = true; }

 private:
  struct Slot {
    Host::Ref<T> instance;
    bool shuttingDown = false;
  };
};

}  // namespace Tessaroc::Core::Primitives
