#include "core/singletons/mono_singleton.h"

#include "base/format.h"
#include "core/singletons/destroy_actions.h"

namespace Framework::Utils {
namespace {

struct BehaviourSingletons : DestroyActions {};

}  // namespace

void MonoSingletonManager::AddChild(Host::SceneObject& o, Tessaroc::Action destroyAction) {
  Host::Ref<Host::SceneObject> parent = Host::Scenes::Find(kMonoSingletonDynamic);
  if (!parent) {
    parent = Host::SceneObject::Create(std::string(kMonoSingletonDynamic));
    parent->KeepAcrossScenes();
  }
  o.SetParent(parent);
  Tessaroc::Global<BehaviourSingletons>().actions.push_back(std::move(destroyAction));
}

void MonoSingletonManager::DestroyAllInstance() {
  Host::Console::Log("MonoSingletonManager.DestroyAllInstance");
  try {
    if (const auto parent = Host::Scenes::Find(kMonoSingletonDynamic)) parent->DestroyNow();
  } catch (const std::exception& error) {
    Host::Console::Error(Tessaroc::Format("MonoSingletonManager.DestroyAllInstance {0}", error));
  }
  Tessaroc::Global<BehaviourSingletons>().RunAndClear();
}

}  // namespace Framework::Utils
