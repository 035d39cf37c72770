#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "base/delegate.h"
#include "base/global.h"
#include "host/scene/component.h"

namespace Host {

/// Calls the components' per-frame and application hooks, and carries out deferred destruction. For the host only.
class World {
 public:
  static World& Get() { return Tessaroc::Global<World>(); }

  void RunFirstFrames();
  void RunFixedUpdates() { Run(Component::kFixedUpdate, &Component::OnFixedUpdate); }
  void RunUpdates() { Run(Component::kUpdate, &Component::OnUpdate); }
  void RunLateUpdates() { Run(Component::kLateUpdate, &Component::OnLateUpdate); }

  /// Destroys what was doomed, then frees everything destroyed since the last call.
  void FinishFrame();

  void SendFocus(bool focused);
  void SendPause(bool paused);
  void SendQuit();

  void StartTicking(Component& component);
  void StopTicking(Component& component);
  void Unlist(Component& component, Component::Tick tick, int mark);
  void AtEndOfFrame(Tessaroc::Action destroy) { m_doomed.push_back(std::move(destroy)); }

  /// Takes a destroyed object from its owner, and keeps its memory until the frame ends.
  template <class T>
  void Bury(std::vector<std::unique_ptr<T>>& owner, const T* object) {
    m_graveyard.push_back(Extract(owner, object));
  }
  void Bury(std::unique_ptr<Object> object) { m_graveyard.push_back(std::move(object)); }

  template <class T>
  static std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owner, const T* object) {
    const auto found =
        std::find_if(owner.rbegin(), owner.rend(), [&](const auto& each) { return each.get() == object; });
    std::unique_ptr<T> taken = std::move(*found);
    owner.erase(found.base() - 1);
    return taken;
  }

 private:
  /// In the order of enabling. A component that leaves becomes a null, so that a walk is never disturbed.
  struct TickList {
    std::vector<Component*> components;
    bool hasHoles = false;
  };

  void Run(Component::Tick tick, void (Component::*hook)());
  void CloseHoles(Component::Tick tick);
  static void Send(std::string_view name, const Tessaroc::Delegate<void(Component&)>& hook);

  std::array<TickList, Component::kTickCount> m_ticks;
  std::vector<Ref<Component>> m_awaitingFirstFrame;
  std::vector<Tessaroc::Action> m_doomed;
  std::vector<std::unique_ptr<Object>> m_graveyard;
};

}  // namespace Host
