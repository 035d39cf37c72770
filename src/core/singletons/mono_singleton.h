#pragma once

#include <string_view>

#include "base/global.h"
#include "base/type_name.h"
#include "host/scene/scene.h"
#include "host/system/console.h"

namespace Framework::Utils {

/// Gathers all behaviour singletons below one object, and drops them at once. Main thread only.
class MonoSingletonManager {
 public:
  static constexpr std::string_view kMonoSingletonDynamic = "__MonoSingletonDynamic";

  static void AddChild(Host::SceneObject& o, Tessaroc::Action destroyAction);
  static void DestroyAllInstance();
};

/// A component of which one exists, across scene loads. The first to be created is the instance, whether Create made it
/// or a scene did; a second destroys its own object. An override of OnCreate calls this one.
template <class T>
class MonoSingleton : public Host::Component {
 public:
  static Host::Ref<T> Create() {
    if (!Locate()) Slot() = Host::SceneObject::Create(TypeName())->template AddComponent<T>();
    return Slot();
  }

  /// Never creates: without an instance it logs an error and gives nothing.
  static Host::Ref<T> Instance() {
    if (!Locate()) Host::Console::Error("should create MonoSingleton.Instance " + TypeName() + " first");
    return Slot();
  }

  static bool HasInstance() { return static_cast<bool>(Slot()); }
  static void ClearInstance() { Slot() = {}; }
  static void TrySetParentForNewSingleton(Host::SceneObject& o) { MonoSingletonManager::AddChild(o, &ClearInstance); }

 protected:
  void OnCreate() override {
    // An earlier component of the same scene may have found this one before its turn came.
    if (HasInstance() && Slot().Get() != this) {
      Host::Console::Error("repeat MonoSingleton.Awake " + TypeName() + " " + Owner().Name());
      return Owner().Destroy();
    }
    Slot() = static_cast<T*>(this);
    TrySetParentForNewSingleton(Owner());
  }

 private:
  struct Holder {
    Host::Ref<T> instance;
  };
  static Host::Ref<T>& Slot() { return Tessaroc::Global<Holder>().instance; }
  static std::string TypeName() { return Tessaroc::SimpleTypeName(typeid(T)); }

  static bool Locate() {
    if (!HasInstance()) Slot() = Host::Scenes::FindComponent<T>();
    return HasInstance();
  }
};

}  // namespace Framework::Utils
