/*
 * Turns the frame's input changes into events for scene objects. Each pointer change is
 * hit-tested, then updates hover and drag, and only then counts as a press, release or scroll. A
 * press fixes the targets for the pointer's release, click and drag, while keys go to the selected
 * object. Events leave through Send, which passes over an empty target, so callers need not check
 * what Nearest found.
 */
#include "host/ui/ui_dispatcher.h"

#include "host/system/console.h"
#include "host/ui/draw_list.h"

namespace Host {
namespace {

using Kind = UiEvent::Kind;

constexpr float kPixelsBeforeDrag = 10;

struct EnabledDispatchers {
  std::vector<Ref<UiDispatcher>> list;
};

UiHandler* AsHandlerOf(const Ref<Component>& component, Kind kind) {
  auto* handler = dynamic_cast<UiHandler*>(component.Get());
  return handler && component->IsActiveAndEnabled() && handler->Handles(kind) ? handler : nullptr;
}

Ref<SceneObject> Nearest(Ref<SceneObject> object, Kind kind) {
  const auto handles = [kind](const Ref<Component>& component) { return AsHandlerOf(component, kind) != nullptr; };
  while (object && std::ranges::none_of(object->GetComponents<Component>(), handles)) object = object->Parent();
  return object;
}

}  // namespace

// Once the last dispatcher is disabled, input goes back to the one enabled before it.
void UiDispatcher::OnEnable() { Tessaroc::Global<EnabledDispatchers>().list.push_back(this); }
void UiDispatcher::OnDisable() { std::erase(Tessaroc::Global<EnabledDispatchers>().list, Ref(this)); }

void UiDispatcher::DispatchFrame() {
  const auto& enabled = Tessaroc::Global<EnabledDispatchers>().list;
  if (enabled.empty()) return;
  UiDispatcher& dispatcher = *enabled.back();
  for (const Input::Change& change : Input::ThisFrame()) dispatcher.Dispatch(change);
  // Sent after the changes, so it reaches the object that this frame's input left selected.
  dispatcher.Send(dispatcher.m_selected, Kind::StillSelected);
}

void UiDispatcher::Select(const Ref<SceneObject>& object) {
  if (object == m_selected) return;
  Send(std::exchange(m_selected, object), Kind::Deselect);
  Send(m_selected, Kind::Select);
}

void UiDispatcher::Dispatch(const Input::Change& change) {
  using Change = Input::Change::Kind;
  // Keys take no part in the hit test, and their release sends nothing.
  if (change.kind == Change::KeyDown) return PressKey(change.key);
  if (change.kind == Change::KeyUp) return;

  const Ref<Graphic> graphic = HitTest(change.pixel);
  const Ref<SceneObject> hit = graphic ? &graphic->Owner() : nullptr;
  MovePointer(change.pixel, hit);
  if (change.kind == Change::PointerDown) Press(hit);
  if (change.kind == Change::PointerUp) Release(hit);
  if (change.kind == Change::Scroll) Send(Nearest(hit, Kind::Scroll), Kind::Scroll, change.scroll);
}

void UiDispatcher::MovePointer(Vec2 pixel, const Ref<SceneObject>& hit) {
  const Vec2 step = pixel - std::exchange(m_pixel, pixel);
  if (const Ref<SceneObject> hovered = Nearest(hit, Kind::PointerEnter); hovered != m_hovered) {
    Send(std::exchange(m_hovered, hovered), Kind::PointerExit);
    Send(hovered, Kind::PointerEnter);
  }
  // Measured straight from the press, not along the path: from (100, 100), a move to (106, 108) is
  // 10 pixels away and starts the drag, one to (106, 107) does not.
  if (m_dragTarget && !m_dragging && glm::distance(pixel, m_pressPixel) >= kPixelsBeforeDrag) {
    m_dragging = true;
    // A button inside a scrolling list must not fire when the list is dragged.
    if (m_clickTarget != m_dragTarget) m_clickTarget = {};
    Send(m_dragTarget, Kind::BeginDrag);
  }
  // The change that begins a drag also sends Drag, with its own step and not the distance since
  // the press.
  if (m_dragging && step != Vec2(0)) Send(m_dragTarget, Kind::Drag, step);
}

void UiDispatcher::Press(const Ref<SceneObject>& hit) {
  m_pressPixel = m_pixel;
  m_pressed = Nearest(hit, Kind::PointerDown);
  m_clickTarget = Nearest(hit, Kind::Click);
  m_dragTarget = Nearest(hit, Kind::Drag);
  // The press's targets are all found before a handler runs, which could change the hierarchy.
  // With no Select handler under the pointer, the press clears the selection.
  Select(Nearest(hit, Kind::Select));
  Send(m_pressed, Kind::PointerDown);
  Send(m_dragTarget, Kind::MayDrag);
}

void UiDispatcher::Release(const Ref<SceneObject>& hit) {
  const Ref<SceneObject> clicked = std::exchange(m_clickTarget, {});
  const Ref<SceneObject> dragged = std::exchange(m_dragTarget, {});
  Send(std::exchange(m_pressed, {}), Kind::PointerUp);
  // A click needs the release to find the same object as the press did. After a drag has cleared
  // the target, this sends nothing.
  if (clicked == Nearest(hit, Kind::Click)) Send(clicked, Kind::Click);
  if (std::exchange(m_dragging, false)) {
    Send(Nearest(hit, Kind::Drop), Kind::Drop);
    Send(dragged, Kind::EndDrag);
  }
}

void UiDispatcher::PressKey(Input::Key key) {
  using enum Input::Key;
  if (key == Back) return Send(m_selected, Kind::Cancel);
  if (key == Submit) return Send(m_selected, Kind::Submit);
  // Right gives (1, 0) and Down gives (0, -1).
  Send(m_selected, Kind::Move, Vec2((key == Right) - (key == Left), (key == Up) - (key == Down)));
}

void UiDispatcher::Send(Ref<SceneObject> object, Kind kind, Vec2 delta) const {
  if (!object) return;
  // Each handler is checked just before its call, so one that an earlier handler disabled gets
  // nothing.
  for (const Ref<Component>& component : object->GetComponents<Component>()) {
    if (UiHandler* handler = AsHandlerOf(component, kind))
      Console::Guard([&] { handler->Handle({kind, m_pixel, delta}); });
  }
}

}  // namespace Host
