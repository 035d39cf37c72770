#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "host/scene/scene_object.h"

namespace Host {
class Image;
}

/// Small helpers on scene objects. Main thread only.
namespace Framework::Utils::MorvaExtension {

template <class T>
Host::Ref<T> GetOrAddComponent(Host::SceneObject& gameObject) {
  const Host::Ref<T> existing = gameObject.GetComponent<T>();
  return existing ? existing : gameObject.AddComponent<T>();
}

/// By registered type name. Throws TypeLoadError for one that it would have to add and does not know.
Host::Ref<Host::Component> GetOrAddComponent(Host::SceneObject& gameObject, std::string_view type);

/// Of each direct child that has one. With SceneObject or Transform for T, the children themselves.
template <class T>
auto GetChildComponents(const Host::Ref<Host::Component>& component) {
  const auto children = component ? component->Owner().Children() : std::vector<Host::Ref<Host::SceneObject>>();
  if constexpr (std::is_base_of_v<T, Host::SceneObject>) {
    return children;
  } else {
    std::vector<Host::Ref<T>> found;
    for (const auto& child : children) {
      if (const Host::Ref<T> match = child->GetComponent<T>()) found.push_back(match);
    }
    return found;
  }
}

/// False for an object of a template.
bool InScene(const Host::SceneObject& gameObject);
void SetLayerRecursively(Host::SceneObject& gameObject, int layer);
inline void SetActive(Host::Component& component, bool active) { component.Owner().SetActive(active); }

/// Does nothing without the shader "FX/Gray".
void ToGray(Host::Image& image);
void ToColored(Host::Image& image);

using Visit = std::function<void(Host::SceneObject&)>;
using Check = std::function<bool(Host::SceneObject&)>;

/// Acts on each child, and descends only into those that pass the check.
void ExecuteAll(Host::SceneObject& transform, const Visit& action, const Check& check);
/// Visits every descendant, and acts only on those that pass the check.
void ExecuteAllType1(Host::SceneObject& transform, const Visit& action, const Check& check);

/// `childName`, which may be a path, from `root` or from any object below it.
Host::Ref<Host::SceneObject> DeepFindChild(const Host::SceneObject& root, std::string_view childName);

/// Finds the path's first name among all active objects, and the rest below that one, active or not. `root` is not
/// used.
Host::Ref<Host::SceneObject> FindTransform(const Host::Ref<Host::SceneObject>& root, std::string_view path);

// Between space and the ground plane.
inline Host::Vec2 ToVector2(Host::Vec3 vector3) { return {vector3.x, vector3.z}; }
inline Host::Vec3 ToVector3(Host::Vec2 vector2, float y = 0) { return {vector2.x, y, vector2.y}; }

/// Turns about the vertical axis to face a point of the ground plane.
void LookAt2D(Host::Transform& transform, Host::Vec2 lookAtPoint2D);

void ResetTransform(Host::Transform& transform);
void SetParentAndResetTransform(Host::SceneObject& transform, const Host::Ref<Host::SceneObject>& parent);

/// `vector` with one coordinate replaced.
inline Host::Vec3 With(Host::Vec3 vector, int axis, float value) {
  vector[axis] = value;
  return vector;
}

inline void SetPositionX(Host::Transform& t, float newValue) { t.SetPosition(With(t.Position(), 0, newValue)); }
inline void SetPositionY(Host::Transform& t, float newValue) { t.SetPosition(With(t.Position(), 1, newValue)); }
inline void SetPositionZ(Host::Transform& t, float newValue) { t.SetPosition(With(t.Position(), 2, newValue)); }
inline void AddPositionX(Host::Transform& t, float deltaValue) { SetPositionX(t, t.Position().x + deltaValue); }
inline void AddPositionY(Host::Transform& t, float deltaValue) { SetPositionY(t, t.Position().y + deltaValue); }
inline void AddPositionZ(Host::Transform& t, float deltaValue) { SetPositionZ(t, t.Position().z + deltaValue); }

inline void SetLocalPositionX(Host::Transform& t, float newValue) {
  t.SetLocalPosition(With(t.LocalPosition(), 0, newValue));
}
inline void SetLocalPositionY(Host::Transform& t, float newValue) {
  t.SetLocalPosition(With(t.LocalPosition(), 1, newValue));
}
inline void SetLocalPositionZ(Host::Transform& t, float newValue) {
  t.SetLocalPosition(With(t.LocalPosition(), 2, newValue));
}
inline void AddLocalPositionX(Host::Transform& t, float deltaValue) {
  SetLocalPositionX(t, t.LocalPosition().x + deltaValue);
}
inline void AddLocalPositionY(Host::Transform& t, float deltaValue) {
  SetLocalPositionY(t, t.LocalPosition().y + deltaValue);
}
inline void AddLocalPositionZ(Host::Transform& t, float deltaValue) {
  SetLocalPositionZ(t, t.LocalPosition().z + deltaValue);
}

inline void SetLocalScaleX(Host::Transform& t, float newValue) { t.SetLocalScale(With(t.LocalScale(), 0, newValue)); }
inline void SetLocalScaleY(Host::Transform& t, float newValue) { t.SetLocalScale(With(t.LocalScale(), 1, newValue)); }
inline void SetLocalScaleZ(Host::Transform& t, float newValue) { t.SetLocalScale(With(t.LocalScale(), 2, newValue)); }
inline void AddLocalScaleX(Host::Transform& t, float deltaValue) { SetLocalScaleX(t, t.LocalScale().x + deltaValue); }
inline void AddLocalScaleY(Host::Transform& t, float deltaValue) { SetLocalScaleY(t, t.LocalScale().y + deltaValue); }
inline void AddLocalScaleZ(Host::Transform& t, float deltaValue) { SetLocalScaleZ(t, t.LocalScale().z + deltaValue); }

}  // namespace Framework::Utils::MorvaExtension
