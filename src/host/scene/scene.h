#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "host/scene/scene_object.h"

namespace Host {

/// Owns trees of objects. Their hooks run only once Scenes::Load has taken it.
class Scene final : public Object {
 public:
  explicit Scene(std::string name) : m_name(std::move(name)) {}
  ~Scene() override { Clear(); }

  const std::string& Name() const { return m_name; }
  bool IsLoaded() const { return m_loaded; }
  std::vector<Ref<SceneObject>> Roots() const;

 private:
  friend class SceneObject;
  friend class Scenes;

  void Open();
  void Clear();

  std::string m_name;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
  bool m_loaded = false;
  bool m_unloading = false;
};

enum class LoadMode { Single, Additive };

/// The loaded scenes. There is always an active one, which takes new objects; at first it is an empty one.
class Scenes {
 public:
  /// A single load first unloads all other scenes, and makes this one active. Every OnCreate has run on return.
  static Ref<Scene> Load(std::unique_ptr<Scene> scene, LoadMode mode);
  static void Unload(const Ref<Scene>& scene);

  static Scene& Active();
  /// False for a scene that is not loaded.
  static bool SetActive(const Ref<Scene>& scene);

  /// Holds the objects that are kept across loads.
  static Scene& Kept();

  /// Searches active objects only, earliest scene first and kept objects last. The path's first name matches at any
  /// depth, or only at the root when the path begins with "/".
  static Ref<SceneObject> Find(std::string_view path);

  /// The components of active objects, enabled or not, in the order of Find.
  template <class T>
  static std::vector<Ref<T>> FindComponents() {
    std::vector<Ref<T>> found;
    for (const SceneObject* object : ActiveObjects())
      std::ranges::move(object->GetComponents<T>(), back_inserter(found));
    return found;
  }

  template <class T>
  static Ref<T> FindComponent() {
    const std::vector<Ref<T>> all = FindComponents<T>();
    return all.empty() ? Ref<T>() : all.front();
  }

  static Tessaroc::Event<void(Ref<Scene>, LoadMode)>& Loaded();
  /// Raised after the scene's objects are destroyed.
  static Tessaroc::Event<void(Ref<Scene>)>& Unloaded();
  /// With the previous scene, which may be gone, and the new one.
  static Tessaroc::Event<void(Ref<Scene>, Ref<Scene>)>& ActiveChanged();

  /// For the application: destroys every object, kept ones last, and raises no event.
  static void DestroyAll();

 private:
  struct State;
  static std::unique_ptr<Scene> MakeEmpty(std::string name);
  static void Remove(Ref<Scene> scene);
  static std::vector<SceneObject*> ActiveObjects();
};

}  // namespace Host
