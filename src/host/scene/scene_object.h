#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/transform.h"

namespace Host {

class Scene;

/// What a change of parent leaves as it is.
enum class Keep { WorldPlace, LocalPlace };

/// A node of a scene's or template's tree: a name, a place, components and ordered children, which it owns.
class SceneObject final : public Object, public Transform {
 public:
  /// Makes an object below `parent`, or at the root of the active scene.
  static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = {});

  /// Copies this tree below `parent`, or into the active scene, keeping local places. References inside the tree point
  /// into the copy. Its name ends in " (copy)".
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& parent = {}) const;

  /// Destroys the object and all below it at the end of the frame.
  void Destroy();
  void DestroyNow();

  /// Moves the tree that this object lies in to where no scene load destroys it.
  void KeepAcrossScenes();

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  /// The names from its root down, as "Canvas/Panel/Title".
  std::string Path() const;

  int Layer() const { return m_layer; }
  void SetLayer(int layer);

  /// Marks an object as the system's own, for tools to leave out. Lookups still find it.
  bool Hidden() const { return m_hidden; }
  void SetHidden(bool hidden) { m_hidden = hidden; }

  bool ActiveSelf() const { return m_activeSelf; }
  /// It and all above it are active, and its scene is loaded.
  bool ActiveInScene() const { return m_activeInScene; }
  void SetActive(bool active);

  /// An object of a template has a scene too, which has no name and is never loaded.
  Scene& OwningScene() const { return *m_scene; }

  Ref<SceneObject> Parent() const { return m_parent; }
  /// Makes this the last child of `parent`, or without one a root of its present scene.
  void SetParent(const Ref<SceneObject>& parent, Keep keep = Keep::WorldPlace);

  int ChildCount() const { return static_cast<int>(m_children.size()); }
  SceneObject& Child(int index) const;
  /// A snapshot, safe to walk while the tree changes.
  std::vector<Ref<SceneObject>> Children() const;

  /// The descendant at a path such as "Panel/Title", active or not.
  Ref<SceneObject> Find(std::string_view path) const;

  /// On an active object, OnCreate and OnEnable run before this returns.
  template <std::derived_from<Component> T>
  Ref<T> AddComponent() {
    return AddComponent(&Tessaroc::Construct<T, Component>).template As<T>();
  }
  Ref<Component> AddComponent(Tessaroc::Factory<Component> factory);

  /// The first component that is a T.
  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& component : m_components) {
      if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return {};
  }

  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& component : m_components) {
      if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }

  /// Of this object and all below it, active or not, depth first.
  template <class T>
  std::vector<Ref<T>> GetComponentsInTree() const {
    std::vector<Ref<T>> found = GetComponents<T>();
    for (const auto& child : m_children) std::ranges::move(child->GetComponentsInTree<T>(), std::back_inserter(found));
    return found;
  }

  /// Of this object, or else of the nearest one above it.
  template <class T>
  Ref<T> GetComponentAbove() const {
    const Ref<T> own = GetComponent<T>();
    return own || !m_parent ? own : m_parent->GetComponentAbove<T>();
  }

 private:
  friend class Component;
  friend class Scene;
  friend class TreeBuilder;
  friend class World;
  using List = std::vector<std::unique_ptr<SceneObject>>;

  SceneObject(std::string name, Scene& scene) : m_name(std::move(name)), m_scene(&scene) {}
  static SceneObject& Make(std::string name, Scene& scene, SceneObject* parent);

  Component& Attach(Tessaroc::Factory<Component> factory);
  void MoveTo(Scene& scene, SceneObject* parent, Keep keep);
  List& Siblings() const;
  bool IsDoomed() const { return m_doomed || (m_parent && m_parent->IsDoomed()); }
  void ThrowIfDying() const;
  void InvalidateChildren() override;

  template <class Visit>
  void ForEachInTree(const Visit& visit) {
    visit(*this);
    for (const auto& child : m_children) child->ForEachInTree(visit);
  }

  /// Brings the activity flags up to date, and only then calls hooks, so that these see a settled tree.
  void RefreshActivity();
  void UpdateActivityFlags(std::vector<Ref<Component>>& affected);

  // Next to the end of the transform's matrix, so that culling finds both in one cache line.
  int m_layer = 0;
  std::string m_name;
  Scene* m_scene;
  SceneObject* m_parent = nullptr;
  List m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  bool m_activeSelf = true;
  bool m_activeInScene = false;
  bool m_hidden = false;
  bool m_doomed = false;
  bool m_dying = false;
};

}  // namespace Host
