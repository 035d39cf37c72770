/*
 * Builds, moves and destroys the objects of a scene's tree and keeps their activity flags in step.
 * An object is owned by its parent's child list, or by the scene's root list if it has no parent.
 * Changes to the tree end in RefreshActivity, which first updates the flags from the top down and
 * then reconciles the affected components. Hooks may run there and destroy objects, so Refs are
 * used from then on.
 */
#include "host/scene/scene_object.h"

#include "base/format.h"
#include "host/scene/scene.h"
#include "host/scene/tree_builder.h"
#include "host/scene/world.h"
#include "host/system/package.h"

namespace Host {

std::string SceneObject::Path() const { return m_parent ? m_parent->Path() + "/" + m_name : m_name; }

using Tessaroc::Format;

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
  if (parent) parent->ThrowIfDying();
  SceneObject& object = Make(std::move(name), parent ? *parent->m_scene : Scenes::Active(), parent.Get());
  object.RefreshActivity();
  return &object;
}

SceneObject& SceneObject::Make(std::string name, Scene& scene, SceneObject* parent) {
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
  // Set before Siblings() is called, which picks the owning list by it.
  object->m_parent = parent;
  object->SetAbove(parent, false);
  List& siblings = object->Siblings();
  return *siblings.emplace_back(std::move(object));
}

Ref<SceneObject> SceneObject::Instantiate(const Ref<SceneObject>& parent) const {
  if (parent) parent->ThrowIfDying();
  // This scene is never opened, so nothing in the copy becomes active while it is half built.
  // MoveTo then activates the finished tree in its real scene, and if copying throws, the
  // workbench destroys what it holds.
  Scene workbench("");
  const Ref<SceneObject> copy = &TreeBuilder(workbench).Copy(*this);
  copy->m_name += " (copy)";
  copy->MoveTo(parent ? *parent->m_scene : Scenes::Active(), parent.Get(), Keep::LocalPlace);
  return copy;
}

void SceneObject::Destroy() {
  // The object lives on until the end of the frame; the flag keeps a second call from queuing it
  // twice.
  if (!std::exchange(m_doomed, true)) World::Get().AtEndOfFrame({this, &SceneObject::DestroyNow});
}

void SceneObject::DestroyNow() {
  if (m_dying) return;
  // Marking the whole tree first makes it inactive in the refresh below and closes it to changes:
  // ThrowIfDying refuses new children and components, and MoveTo leaves a dying object where it
  // is.
  ForEachInTree([](SceneObject& object) { object.m_dying = true; });
  RefreshActivity();
  for (const Ref<Component>& component : GetComponentsInTree<Component>()) {
    if (component) component->DestroyNow();
  }
  ForEachInTree([](SceneObject& object) { object.EndLife(); });
  World::Get().Bury(Siblings(), this);
}

void SceneObject::KeepAcrossScenes() {
  // Moves the whole tree from its root, since an object without its parents would lose its place.
  if (m_parent) return m_parent->KeepAcrossScenes();
  if (m_scene->IsLoaded() && m_scene != &Scenes::Kept()) MoveTo(Scenes::Kept(), nullptr, Keep::LocalPlace);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw Tessaroc::ArgumentOutOfRangeError(Format("there is no layer {0}", layer));
  m_layer = layer;
}

void SceneObject::SetActive(bool active) {
  m_activeSelf = active;
  RefreshActivity();
}

void SceneObject::SetParent(const Ref<SceneObject>& parent, Keep keep) {
  if (parent.Get() == m_parent) return;
  if (parent) parent->ThrowIfDying();
  // Starts at the new parent itself, so an object cannot become its own parent either. With Ship
  // above Hull above Lamp, putting Ship below Lamp walks Lamp, Hull, Ship and throws before
  // anything has changed.
  for (const SceneObject* above = parent.Get(); above; above = above->m_parent) {
    if (above == this) throw Tessaroc::InvalidOperationError(Format("\"{0}\" cannot lie below itself", m_name));
  }
  MoveTo(parent ? *parent->m_scene : *m_scene, parent.Get(), keep);
}

void SceneObject::MoveTo(Scene& scene, SceneObject* parent, Keep keep) {
  if (m_dying) return;
  // Must come before the parent and scene change, because Siblings() finds the old list through
  // them. The same call further down gives the new list.
  std::unique_ptr<SceneObject> self = World::Extract(Siblings(), this);
  m_parent = parent;
  if (m_scene != &scene) ForEachInTree([&](SceneObject& object) { object.m_scene = &scene; });
  Siblings().push_back(std::move(self));
  SetAbove(parent, keep == Keep::WorldPlace);
  // Comes last, as a hook may destroy this object.
  RefreshActivity();
}

SceneObject& SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw Tessaroc::ArgumentOutOfRangeError(Format("\"{0}\" has no child {1}", m_name, index));
  }
  return *m_children[index];
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
  std::vector<Ref<SceneObject>> children;
  for (const auto& child : m_children) children.push_back(child.get());
  return children;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const auto& child : m_children) {
    if (child->m_name != path.substr(0, slash)) continue;
    if (slash == path.npos) return child.get();
    // Siblings may share a name: for "Arm/Hand", a first "Arm" without a "Hand" does not end the
    // search.
    if (Ref<SceneObject> found = child->Find(path.substr(slash + 1))) return found;
  }
  return {};
}

Ref<Component> SceneObject::AddComponent(Tessaroc::Factory<Component> factory) {
  if (!factory) throw Tessaroc::ArgumentNullError("factory");
  ThrowIfDying();
  // Attach runs no hook; Reconcile may, and the component could be gone after it, so it is held by
  // Ref.
  const Ref<Component> component = &Attach(factory);
  component->Reconcile();
  return component;
}

Component& SceneObject::Attach(Tessaroc::Factory<Component> factory) {
  Component& component = *m_components.emplace_back(factory());
  component.m_owner = this;
  component.m_factory = factory;
  return component;
}

SceneObject::List& SceneObject::Siblings() const { return m_parent ? m_parent->m_children : m_scene->m_roots; }

void SceneObject::ThrowIfDying() const {
  if (m_dying) throw Tessaroc::InvalidOperationError(Format("\"{0}\" is being destroyed", m_name));
}

void SceneObject::InvalidateChildren() {
  for (const auto& child : m_children) child->Invalidate();
}

void SceneObject::RefreshActivity() {
  std::vector<Ref<Component>> affected;
  UpdateActivityFlags(affected);
  for (const Ref<Component>& component : affected) {
    if (component) component->Reconcile();
  }
}

void SceneObject::UpdateActivityFlags(std::vector<Ref<Component>>& affected) {
  const bool active = m_activeSelf && !m_dying && (m_parent ? m_parent->m_activeInScene : m_scene->IsLoaded());
  // An unchanged flag ends the descent, because the children's flags depend on nothing else above
  // them. If Hull is switched off itself, switching off Ship lists Ship's components but stops at
  // Hull, whose flag was false already.
  if (std::exchange(m_activeInScene, active) == active) return;
  for (const auto& component : m_components) affected.push_back(component.get());
  for (const auto& child : m_children) child->UpdateActivityFlags(affected);
}

}  // namespace Host
