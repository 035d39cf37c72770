/*
 * Moves a component through its stages and calls its hooks under a guard. Reconcile creates it
 * when its object is first active, then lets SetAwake switch ticking and call OnEnable or
 * OnDisable. Destruction takes it off the ticks, calls the closing hooks, stops its routines and
 * leaves the memory to the World.
 */
#include "host/scene/component.h"

#include <algorithm>

#include "host/scene/detail/hook_guard.h"
#include "host/scene/routine_run.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "host/system/console.h"

namespace Host {

void Component::SetEnabled(bool enabled) {
  m_enabled = enabled;
  if (m_owner) Reconcile();
}

void Component::Destroy() {
  if (!std::exchange(m_doomed, true)) World::Get().AtEndOfFrame({this, &Component::DestroyNow});
}

void Component::DestroyNow() {
  // The stage changes before any hook runs, so a DestroyNow from inside a hook returns at once and
  // nothing can wake the component again.
  const Stage stage = std::exchange(m_stage, Stage::Destroyed);
  if (stage == Stage::Destroyed) return;
  SetAwake(false);
  if (stage != Stage::Dormant) Detail::GuardHook(*this, "OnDestroy", [&] { OnDestroy(); });
  EndLife();
  StopAllRoutines();
  World::Get().Bury(m_owner->m_components, this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine || !IsAlive()) return {};
  std::erase_if(m_routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
  const auto run = Detail::RoutineRun::Schedule(std::move(routine));
  run->owner = this;
  // Listed before its first step, so a routine that calls StopAllRoutines right away is stopped
  // too.
  m_routines.push_back(RoutineHandle(run));
  run->Resume();
  return RoutineHandle(run);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  const auto same = [run = handle.m_run.lock()](const RoutineHandle& own) { return own.m_run.lock() == run; };
  if (std::ranges::any_of(m_routines, same)) handle.Stop();
}

void Component::StopAllRoutines() {
  // The list is emptied first, so code that runs during a Stop cannot change the list being
  // walked.
  for (const RoutineHandle& handle : std::exchange(m_routines, {})) handle.Stop();
}

void Component::OnFixedUpdate() { World::Get().Unlist(*this, kFixedUpdate, kUnused); }
void Component::OnUpdate() { World::Get().Unlist(*this, kUpdate, kUnused); }
void Component::OnLateUpdate() { World::Get().Unlist(*this, kLateUpdate, kUnused); }

void Component::Reconcile() {
  if (m_stage == Stage::Dormant && m_owner->ActiveInScene()) {
    // While this stage lasts, a SetEnabled from OnCreate wakes nothing; the call at the end
    // decides once, with the final flag.
    m_stage = Stage::Creating;
    Detail::GuardHook(*this, "OnCreate", [&] { OnCreate(); });
    // OnCreate may have destroyed the component, and that stage must stand.
    if (m_stage == Stage::Creating) m_stage = Stage::Created;
  }
  SetAwake(m_stage == Stage::Created && m_enabled && m_owner->ActiveInScene());
}

void Component::SetAwake(bool awake) {
  // The flag is set before the hook, so a hook that switches the component back finds the new
  // state.
  if (std::exchange(m_awake, awake) == awake) return;
  if (awake) {
    World::Get().StartTicking(*this);
    Detail::GuardHook(*this, "OnEnable", [&] { OnEnable(); });
  } else {
    World::Get().StopTicking(*this);
    Detail::GuardHook(*this, "OnDisable", [&] { OnDisable(); });
  }
}

}  // namespace Host
