#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/type_registry.h"
#include "host/scene/routine.h"
#include "host/system/object.h"

namespace Host {

class Fields;
class SceneObject;

/// Behaviour or data on a scene object. A constructor must not use Owner(); OnCreate may.
///
/// An exception from a hook is logged and the frame goes on. The memory of a destroyed component, and of its object,
/// stays until the frame ends, so a callback may destroy its caller.
class Component : public Object {
 public:
  SceneObject& Owner() const { return *m_owner; }

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);

  /// Enabled, on an object that is active in a loaded scene.
  bool IsActiveAndEnabled() const { return m_awake; }

  /// Destroys the component, not its object, at the end of the frame.
  void Destroy();
  void DestroyNow();

  /// Runs `routine` up to its first wait. It dies with this component, but goes on while that is disabled or inactive.
  RoutineHandle StartRoutine(Routine routine);
  /// Ignores a routine that belongs to another.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  /// Names the fields that scene files set and copies take over.
  virtual void Describe(Fields&) {}

 protected:
  /// Once, when the object is first active, with the fields already set. Disabled components get it too.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before the first update.
  virtual void OnFirstFrame() {}
  virtual void OnDisable() {}
  /// Only after OnCreate.
  virtual void OnDestroy() {}
  /// After the fields were set from a file or an original, before OnCreate.
  virtual void OnValidate() {}

  // These reach every created component on an active object.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class TreeBuilder;
  friend class World;

  enum Tick { kFixedUpdate, kUpdate, kLateUpdate, kTickCount };
  enum class Stage { Dormant, Creating, Created, Destroyed };
  static constexpr int kUnlisted = -1;
  static constexpr int kUnused = -2;

  // Override these, but do not call them: a component that reaches one is taken off that tick for good.
  virtual void OnFixedUpdate();
  virtual void OnUpdate();
  virtual void OnLateUpdate();

  /// Calls the hooks that the component's flag and its object's activity now ask for.
  void Reconcile();
  void SetAwake(bool awake);

  SceneObject* m_owner = nullptr;
  Tessaroc::Factory<Component> m_factory = nullptr;
  std::vector<RoutineHandle> m_routines;
  std::array<int, kTickCount> m_tickSlots{kUnlisted, kUnlisted, kUnlisted};
  Stage m_stage = Stage::Dormant;
  bool m_enabled = true;
  bool m_awake = false;
  bool m_hadFirstFrame = false;
  bool m_doomed = false;
};

/// Lets scene and template files name these types, as in "Framework.XUI.UIView".
template <class... Types>
void RegisterComponents() {
  (Tessaroc::TypeRegistry::Register<Types, Component>(), ...);
}

}  // namespace Host
