#include "core/routines/coroutine_executors.h"

#include <map>

#include "base/errors.h"
#include "base/global.h"
#include "host/scene/scene_object.h"

namespace Framework::Utils {
namespace {

using Host::Routine;
using Proxy = CoRoutineExecutors::CoRoutineProxy;

struct Groups {
  Host::Ref<Proxy> proxy;
  std::map<int, Host::Ref<Proxy>> proxies;
};

Groups& TheGroups() { return Tessaroc::Global<Groups>(); }

Proxy& DefaultProxy() {
  if (!TheGroups().proxy) throw Tessaroc::NullReferenceError("CoRoutineExecutors.Initialize has not been called");
  return *TheGroups().proxy;
}

Routine Wrap(Routine routine, Tessaroc::Action callback) {
  co_await routine;
  callback();
}

}  // namespace

void CoRoutineExecutors::CoRoutineProxy::OnApplicationQuit() {
  StopAllRoutines();
  Owner().Destroy();
}

void CoRoutineExecutors::Initialize() {
  const auto object = Host::SceneObject::Create("__CoRoutineProxy");
  TheGroups().proxy = object->AddComponent<Proxy>();
  object->SetHidden(true);
  object->KeepAcrossScenes();
}

Host::RoutineHandle CoRoutineExecutors::Run(Routine routine) {
  if (!routine) return {};
  return DefaultProxy().StartRoutine(std::move(routine));
}

Host::RoutineHandle CoRoutineExecutors::Run(Routine routine, Tessaroc::Action callback) {
  if (!routine) return {};
  return Run(Wrap(std::move(routine), std::move(callback)));
}

Host::RoutineHandle CoRoutineExecutors::Run(int id, Routine routine) {
  if (!routine) return {};
  Host::Ref<Proxy>& proxy = TheGroups().proxies[id];
  if (!proxy) proxy = DefaultProxy().Owner().AddComponent<Proxy>();
  return proxy->StartRoutine(std::move(routine));
}

Host::RoutineHandle CoRoutineExecutors::Run(int id, Routine routine, Tessaroc::Action callback) {
  if (!routine) return {};
  return Run(id, Wrap(std::move(routine), std::move(callback)));
}

void CoRoutineExecutors::StopAll() {
  if (TheGroups().proxy) TheGroups().proxy->StopAllRoutines();
}

void CoRoutineExecutors::StopAll(int id) {
  const auto group = TheGroups().proxies.find(id);
  if (group != TheGroups().proxies.end() && group->second) group->second->StopAllRoutines();
}

void CoRoutineExecutors::Stop(const Host::RoutineHandle& handle) {
  if (TheGroups().proxy) TheGroups().proxy->StopRoutine(handle);
}

}  // namespace Framework::Utils
