#include "shell/views/event_trigger_listener.h"

#include "core/helpers/morva_extension.h"
#include "host/scene/fields.h"
#include "host/system/frame_time.h"

namespace Tessaroc::Framework::UI {

using Kind = Host::UiEvent::Kind;

void EventTriggerListener::Handlers::Add(Handler handler) {
  const std::lock_guard lock(m_mutex);
  m_list.Add(std::move(handler));
}

void EventTriggerListener::Handlers::Remove(const Handler& handler) {
  const std::lock_guard lock(m_mutex);
  m_list.Remove(handler);
}

auto EventTriggerListener::Handlers::Snapshot() -> List {
  const std::lock_guard lock(m_mutex);
  return m_list;
}

Host::Ref<EventTriggerListener> EventTriggerListener::GetListener(Host::SceneObject& object) {
  return ::Framework::Utils::MorvaExtension::GetOrAddComponent<EventTriggerListener>(object);
}

void EventTriggerListener::Describe(Host::Fields& fields) { fields("durationPress", durationPress); }

void EventTriggerListener::Handle(const Host::UiEvent& event) {
  if (event.kind == Kind::Click && m_longPressTriggered) return;
  HandlersOf(event.kind).Snapshot()(Owner(), event);
  if (event.kind == Kind::PointerUp || event.kind == Kind::PointerExit) m_isPointerDown = false;
  if (event.kind == Kind::PointerDown) {
    m_timePressStarted = Host::FrameTime::Now();
    m_isPointerDown = true;
    m_longPressTriggered = false;
  }
}

void EventTriggerListener::OnUpdate() {
  if (!m_isPointerDown || m_longPressTriggered || Host::FrameTime::Now() - m_timePressStarted <= durationPress) return;
  m_longPressTriggered = true;
  onLongPress();
}

auto EventTriggerListener::HandlersOf(Kind kind) -> Handlers& {
  switch (kind) {
    case Kind::PointerEnter:
      return onPointerEnter;
    case Kind::PointerExit:
      return onPointerExit;
    case Kind::PointerDown:
      return onPointerDown;
    case Kind::PointerUp:
      return onPointerUp;
    case Kind::Click:
      return onPointerClick;
    case Kind::MayDrag:
      return onInitializePotentialDrag;
    case Kind::BeginDrag:
      return onBeginDrag;
    case Kind::Drag:
      return onDrag;
    case Kind::EndDrag:
      return onEndDrag;
    case Kind::Drop:
      return onDrop;
    case Kind::Scroll:
      return onScroll;
    case Kind::StillSelected:
      return onUpdateSelected;
    case Kind::Select:
      return onSelect;
    case Kind::Deselect:
      return onDeselect;
    case Kind::Move:
      return onMove;
    case Kind::Submit:
      return onSubmit;
    case Kind::Cancel:
      return onCancel;
  }
  throw ArgumentOutOfRangeError("no such kind of UI event");
}

}  // namespace Tessaroc::Framework::UI
