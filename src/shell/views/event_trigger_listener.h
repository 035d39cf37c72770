#pragma once

#include <mutex>

#include "base/event.h"
#include "host/ui/ui_dispatcher.h"

namespace Tessaroc::Framework::UI {

/// Takes every UI event of its object and relays it to handlers. It also detects a long press, which then gives no
/// click.
class EventTriggerListener final : public Host::Component, public Host::UiHandler {
 public:
  using Handler = Delegate<void(Host::SceneObject& sender, const Host::UiEvent& event)>;
  using PointerEventDelegate = Handler;
  using BaseEventDelegate = Handler;
  using AxisEventDelegate = Handler;

  /// Handlers may be added and removed on any thread. They run on the main thread.
  class Handlers {
   public:
    void Add(Handler handler);
    void Remove(const Handler& handler);

   private:
    friend class EventTriggerListener;
    using List = Event<void(Host::SceneObject&, const Host::UiEvent&)>;
    List Snapshot();

    std::mutex m_mutex;
    List m_list;
  };

  /// Adds one when the object has none.
  static Host::Ref<EventTriggerListener> GetListener(Host::SceneObject& object);

  void Describe(Host::Fields& fields) override;

  Handlers onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  Handlers onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag, onDrop, onScroll;
  Handlers onUpdateSelected, onSelect, onDeselect, onMove, onSubmit, onCancel;

  /// Once for each press that is held longer than `durationPress`, in scaled seconds.
  Action onLongPress;
  float durationPress = 1;

 private:
  bool Handles(Host::UiEvent::Kind) const override { return true; }
  void Handle(const Host::UiEvent& event) override;
  void OnUpdate() override;
  Handlers& HandlersOf(Host::UiEvent::Kind kind);

  bool m_isPointerDown = false;
  bool m_longPressTriggered = false;
  double m_timePressStarted = 0;
};

}  // namespace Tessaroc::Framework::UI
