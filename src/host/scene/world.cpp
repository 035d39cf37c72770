/*
 * Calls component hooks from one list per kind of tick, built so that hooks may start and stop
 * components during a walk. A component new to ticking waits in `m_awaitingFirstFrame` until
 * RunFirstFrames moves it into the tick lists. One that stops leaves a null behind, which
 * CloseHoles removes after the walk. FinishFrame carries out the destruction put off during the
 * frame.
 */
#include "host/scene/world.h"

#include "host/scene/detail/hook_guard.h"
#include "host/scene/scene.h"
#include "host/system/console.h"

namespace Host {

void World::RunFirstFrames() {
  // The list grows while it is walked: what a hook creates has its first frame now too.
  for (size_t i = 0; i < m_awaitingFirstFrame.size(); ++i) {
    Component* component = m_awaitingFirstFrame[i].Get();
    // A component stopped and started again before its first frame is listed twice, and
    // `m_hadFirstFrame` drops the second entry.
    if (!component || !component->m_awake || component->m_hadFirstFrame) continue;
    if (component->m_doomed || component->Owner().IsDoomed()) continue;
    // StartTicking reads this flag and would otherwise put the component back in this queue.
    // Listing it before the hook lets a StopTicking call from OnFirstFrame find its slots.
    component->m_hadFirstFrame = true;
    StartTicking(*component);
    Detail::GuardHook(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
  }
  m_awaitingFirstFrame.clear();
}

void World::Run(Component::Tick tick, void (Component::*hook)()) {
  static constexpr std::string_view kHookNames[] = {"OnFixedUpdate", "OnUpdate", "OnLateUpdate"};
  const std::vector<Component*>& components = m_ticks[tick].components;
  // The count is taken once, so a component added by a hook is first called in the next run of
  // this tick.
  for (size_t i = 0, count = components.size(); i < count; ++i) {
    if (Component* component = components[i])
      Detail::GuardHook(*component, kHookNames[tick], [&] { (component->*hook)(); });
  }
  CloseHoles(tick);
}

void World::CloseHoles(Component::Tick tick) {
  TickList& list = m_ticks[tick];
  if (!std::exchange(list.hasHoles, false)) return;
  std::erase(list.components, nullptr);
  // Slots must match positions again: of A, null, C, the slot of C goes from 2 to 1.
  for (int slot = 0; Component * component : list.components) component->m_tickSlots[tick] = slot++;
}

void World::FinishFrame() {
  // Destroying or freeing may add new entries. The exchange takes each list out first, so these
  // land in a fresh one and the loop goes round again.
  while (!m_doomed.empty() || !m_graveyard.empty()) {
    for (const Tessaroc::Action& destroy : std::exchange(m_doomed, {})) destroy();
    std::exchange(m_graveyard, {}).clear();
  }
}

void World::SendFocus(bool focused) {
  Send("OnApplicationFocus", [=](Component& component) { component.OnApplicationFocus(focused); });
}

void World::SendPause(bool paused) {
  Send("OnApplicationPause", [=](Component& component) { component.OnApplicationPause(paused); });
}

void World::SendQuit() {
  Send("OnApplicationQuit", [](Component& component) { component.OnApplicationQuit(); });
}

void World::Send(std::string_view name, const Tessaroc::Delegate<void(Component&)>& hook) {
  for (const Ref<Component>& component : Scenes::FindComponents<Component>()) {
    if (component && component->m_stage == Component::Stage::Created)
      Detail::GuardHook(*component, name, [&] { hook(*component); });
  }
}

void World::StartTicking(Component& component) {
  if (!component.m_hadFirstFrame) return m_awaitingFirstFrame.push_back(&component);
  for (int tick = 0; tick < Component::kTickCount; ++tick) {
    if (component.m_tickSlots[tick] != Component::kUnlisted) continue;
    component.m_tickSlots[tick] = static_cast<int>(m_ticks[tick].components.size());
    m_ticks[tick].components.push_back(&component);
  }
}

void World::StopTicking(Component& component) {
  for (int tick = 0; tick < Component::kTickCount; ++tick) {
    Unlist(component, static_cast<Component::Tick>(tick), Component::kUnlisted);
  }
}

void World::Unlist(Component& component, Component::Tick tick, int mark) {
  int& slot = component.m_tickSlots[tick];
  // A negative slot is not listed and keeps its mark. A negative mark other than `kUnlisted` thus
  // outlasts StopTicking, and StartTicking passes over that tick.
  if (slot < 0) return;
  m_ticks[tick].components[std::exchange(slot, mark)] = nullptr;
  m_ticks[tick].hasHoles = true;
}

}  // namespace Host
