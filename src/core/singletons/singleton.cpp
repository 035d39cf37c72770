#include "core/singletons/singleton.h"

#include "base/format.h"
#include "core/singletons/destroy_actions.h"
#include "host/system/console.h"

namespace Framework::Utils {
namespace {

struct PlainSingletons : DestroyActions {};

}  // namespace

void SingletonManager::AddDestroyAction(Tessaroc::Action action) {
  Tessaroc::Global<PlainSingletons>().actions.push_back(std::move(action));
}

void SingletonManager::DestroyAllSingleton() {
  PlainSingletons& singletons = Tessaroc::Global<PlainSingletons>();
  Host::Console::Log(Tessaroc::Format("SingletonManager.DestroyAllSingleton {0}", singletons.actions.size()));
  singletons.RunAndClear();
}

}  // namespace Framework::Utils
