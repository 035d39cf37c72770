#pragma once

#include "host/scene/scene_object.h"
#include "host/ui/input.h"

namespace Host {

struct UiEvent {
  enum class Kind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    Click,
    MayDrag,  ///< At a press, to the object that a drag would go to.
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    StillSelected,  ///< Once a frame.
    Select,
    Deselect,
    Move,
    Submit,
    Cancel,
  };

  Kind kind;
  Vec2 pixel{0};
  Vec2 delta{0};  ///< The step of a drag, the lines of a scroll, or the direction of a move.
};

/// Implemented by a component that wants input. An event goes to the nearest object, from the graphic that was hit
/// upwards, with an enabled handler for it, and there to each such handler.
class UiHandler {
 public:
  virtual bool Handles(UiEvent::Kind kind) const = 0;
  virtual void Handle(const UiEvent& event) = 0;

 protected:
  ~UiHandler() = default;
};

/// Turns input into events, while it is enabled. Of several, the one that was enabled last does. The keys go to the
/// selected object: a press selects the nearest object that handles Select.
class UiDispatcher final : public Component {
 public:
  /// For the application.
  static void DispatchFrame();

 private:
  void OnEnable() override;
  void OnDisable() override;

  void Select(const Ref<SceneObject>& object);
  void Dispatch(const Input::Change& change);
  void MovePointer(Vec2 pixel, const Ref<SceneObject>& hit);
  void Press(const Ref<SceneObject>& hit);
  void Release(const Ref<SceneObject>& hit);
  void PressKey(Input::Key key);
  void Send(Ref<SceneObject> object, UiEvent::Kind kind, Vec2 delta = Vec2(0)) const;

  Vec2 m_pixel{0};
  Vec2 m_pressPixel{0};
  bool m_dragging = false;
  Ref<SceneObject> m_hovered;
  Ref<SceneObject> m_pressed;
  Ref<SceneObject> m_clickTarget;
  Ref<SceneObject> m_dragTarget;
  Ref<SceneObject> m_selected;
};

}  // namespace Host
