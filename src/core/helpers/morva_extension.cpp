/*
 * Implements the scene object helpers that are too long for the header. Most walk the tree below
 * an object by calling themselves on its children, so their depth of recursion is the depth of the
 * tree. ExecuteAll is the general walk, and ExecuteAllType1 wraps the action so as to reuse it.
 * Nothing is kept between calls.
 */
#include "core/helpers/morva_extension.h"

#include "base/errors.h"
#include "host/gfx/material.h"
#include "host/scene/scene.h"
#include "host/ui/graphics.h"

namespace Framework::Utils::MorvaExtension {

using Host::Ref;
using Host::SceneObject;

Ref<Host::Component> GetOrAddComponent(SceneObject& gameObject, std::string_view type) {
  for (const auto& component : gameObject.GetComponents<Host::Component>()) {
    // Compares the exact dynamic type, so a component of a derived class does not count as a
    // match.
    if (Tessaroc::FullTypeName(typeid(*component)) == type) return component;
  }
  const auto factory = Tessaroc::TypeRegistry::Find<Host::Component>(type);
  if (!factory) throw Tessaroc::TypeLoadError(std::string(type));
  return gameObject.AddComponent(factory);
}

bool InScene(const SceneObject& gameObject) { return !gameObject.OwningScene().Name().empty(); }

void SetLayerRecursively(SceneObject& gameObject, int layer) {
  gameObject.SetLayer(layer);
  for (const auto& child : gameObject.Children()) SetLayerRecursively(*child, layer);
}

void ToGray(Host::Image& image) {
  if (const auto shader = Host::Shader::Find("FX/Gray")) image.SetOwnMaterial(std::make_unique<Host::Material>(shader));
}

void ToColored(Host::Image& image) { image.SetOwnMaterial(nullptr); }

void ExecuteAll(SceneObject& transform, const Visit& action, const Check& check) {
  for (const auto& child : transform.Children()) {
    if (!child) continue;
    // The check runs before the action, so it judges the child as it was. The reference is tested
    // again afterwards, in case the action has emptied it.
    const bool descend = check(*child);
    action(*child);
    if (descend && child) ExecuteAll(*child, action, check);
  }
}

void ExecuteAllType1(SceneObject& transform, const Visit& action, const Check& check) {
  const auto actIfChecked = [&](SceneObject& child) {
    if (check(child)) action(child);
  };
  // Descends everywhere, so a child that fails the check is skipped but its own children are still
  // visited.
  ExecuteAll(transform, actIfChecked, [](SceneObject&) { return true; });
}

Ref<SceneObject> DeepFindChild(const SceneObject& root, std::string_view childName) {
  Ref<SceneObject> found = root.Find(childName);
  // Depth first: a match deep below the first child wins over a shallower one below the second.
  for (int i = 0; !found && i < root.ChildCount(); ++i) found = DeepFindChild(root.Child(i), childName);
  return found;
}

Ref<SceneObject> FindTransform(const Ref<SceneObject>&, std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  // "/A/B/C" looks up "A" globally, then "B/C" below it. Without a slash the first object is
  // itself the result.
  const size_t slash = path.find('/');
  const Ref<SceneObject> first = Host::Scenes::Find(path.substr(0, slash));
  return first && slash != path.npos ? first->Find(path.substr(slash + 1)) : first;
}

void LookAt2D(Host::Transform& transform, Host::Vec2 lookAtPoint2D) {
  // The height is 0, so the turn stays about the vertical axis. A point at the object's own place
  // gives no direction and leaves the rotation alone.
  const Host::Vec3 direction = ToVector3(lookAtPoint2D - ToVector2(transform.Position()));
  if (glm::length(direction) > 0) transform.SetRotation(Host::LookRotation(direction));
}

void ResetTransform(Host::Transform& transform) {
  transform.SetLocalPosition(Host::Vec3(0));
  transform.SetLocalRotation(Host::kNoRotation);
  transform.SetLocalScale(Host::Vec3(1));
}

void SetParentAndResetTransform(SceneObject& transform, const Ref<SceneObject>& parent) {
  // Parenting comes first, so that the reset values are relative to the new parent.
  transform.SetParent(parent, Host::Keep::LocalPlace);
  ResetTransform(transform);
}

}  // namespace Framework::Utils::MorvaExtension
