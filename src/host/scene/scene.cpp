/*
 * Keeps the list of loaded scenes and the one for kept objects, and decides which scene is active.
 * Loading lists the new scene, removes the replaced ones in single mode, then opens the new one,
 * which brings its objects to life. Removal destroys the objects first, then takes the scene off
 * the list and raises the event. The state is one global, and hooks or listeners may change it in
 * the middle of these steps, so scenes are held by Ref across them.
 */
#include "host/scene/scene.h"

#include "base/errors.h"
#include "host/scene/world.h"
#include "host/system/console.h"

namespace Host {
namespace {

using Tessaroc::Global;

// Parents come before their children. An inactive object ends the descent, since nothing below it
// can be active.
void CollectActive(SceneObject& object, std::vector<SceneObject*>& found) {
  if (!object.ActiveInScene()) return;
  found.push_back(&object);
  for (int i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), found);
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::Roots() const {
  std::vector<Ref<SceneObject>> roots;
  for (const auto& root : m_roots) roots.push_back(root.get());
  return roots;
}

void Scene::Open() {
  m_loaded = true;
  // The flags of the whole scene are set before the first component is reconciled, so hooks see a
  // consistent tree. A hook may destroy a component further down the list, hence the check for an
  // empty Ref.
  std::vector<Ref<Component>> affected;
  for (const auto& root : m_roots) root->UpdateActivityFlags(affected);
  for (const Ref<Component>& component : affected) {
    if (component) component->Reconcile();
  }
}

void Scene::Clear() {
  // Hooks may add roots meanwhile. One that is dying already is being destroyed further up the stack.
  while (!std::ranges::all_of(m_roots, [](const auto& root) { return root->m_dying; })) {
    for (const Ref<SceneObject>& root : Roots()) {
      // Roots() is a snapshot, and an earlier hook may have destroyed this root or moved it to
      // another scene.
      if (root && root->m_scene == this) root->DestroyNow();
    }
  }
  m_loaded = false;
}

struct Scenes::State {
  State() { loaded.push_back(MakeEmpty("Untitled")); }

  Tessaroc::Event<void(Ref<Scene>, LoadMode)> onLoaded;
  Tessaroc::Event<void(Ref<Scene>)> onUnloaded;
  Tessaroc::Event<void(Ref<Scene>, Ref<Scene>)> onActiveChanged;
  std::unique_ptr<Scene> kept = MakeEmpty("Kept");
  std::vector<std::unique_ptr<Scene>> loaded;  // Never empty.
  Ref<Scene> active;                           // When this is gone, the earliest scene is the active one.
};

std::unique_ptr<Scene> Scenes::MakeEmpty(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name));
  scene->Open();
  return scene;
}

Ref<Scene> Scenes::Load(std::unique_ptr<Scene> scene, LoadMode mode) {
  if (!scene) throw Tessaroc::ArgumentNullError("scene");
  State& state = Global<State>();
  const Ref<Scene> previous = &Active();
  std::vector<Ref<Scene>> replaced;
  if (mode == LoadMode::Single) {
    for (const auto& other : state.loaded) replaced.push_back(other.get());
  }
  // Listed before the old scenes go, so that the list does not run empty and Remove need not add
  // an "Untitled" scene. With A and B loaded, the list goes from A, B, new to just new, which
  // Active() then returns as the first.
  const Ref<Scene> added = state.loaded.emplace_back(std::move(scene)).get();
  for (const Ref<Scene>& other : replaced) Remove(other);

  if (added) added->Open();
  if (mode == LoadMode::Single) Console::Guard([&] { state.onActiveChanged(previous, added); });
  Console::Guard([&] { state.onLoaded(added, mode); });
  return added;
}

void Scenes::Unload(const Ref<Scene>& scene) {
  const Ref<Scene> previous = &Active();
  Remove(scene);
  // The Ref is empty by now if the removed scene was the active one; otherwise the active scene
  // has not changed.
  if (!previous) Console::Guard([&] { ActiveChanged()(previous, &Active()); });
}

void Scenes::Remove(Ref<Scene> scene) {
  State& state = Global<State>();
  // The exchange comes last, so that a refused scene is not marked. Once marked, a scene that a
  // hook unloads again during Clear is left to the call already at work.
  if (!scene || !scene->IsLoaded() || scene.Get() == state.kept.get() || std::exchange(scene->m_unloading, true))
    return;
  scene->Clear();
  World::Get().Bury(state.loaded, scene.Get());
  if (state.loaded.empty()) state.loaded.push_back(MakeEmpty("Untitled"));
  if (state.active == scene) state.active = {};
  Console::Guard([&] { state.onUnloaded(scene); });
  // Ends after the event, so that listeners still receive a usable Ref.
  scene->EndLife();
}

Scene& Scenes::Active() {
  const State& state = Global<State>();
  return state.active ? *state.active : *state.loaded.front();
}

bool Scenes::SetActive(const Ref<Scene>& scene) {
  if (!scene || !scene->IsLoaded()) return false;
  const Ref<Scene> previous = &Active();
  Global<State>().active = scene;
  if (previous != scene) Console::Guard([&] { ActiveChanged()(previous, scene); });
  return true;
}

Scene& Scenes::Kept() { return *Global<State>().kept; }

Ref<SceneObject> Scenes::Find(std::string_view path) {
  const bool rootOnly = path.starts_with('/');
  if (rootOnly) path.remove_prefix(1);
  const size_t slash = path.find('/');
  for (SceneObject* object : ActiveObjects()) {
    if (object->Name() != path.substr(0, slash) || (rootOnly && object->Parent())) continue;
    // For "/Ship/Hull/Lamp", a root named "Ship" is asked for "Hull/Lamp". If it has none, the
    // search goes on with the next object of that name. The child search also passes through
    // inactive objects, so the result is checked below.
    const Ref<SceneObject> found = slash == path.npos ? Ref(object) : object->Find(path.substr(slash + 1));
    if (found && found->ActiveInScene()) return found;
  }
  return {};
}

std::vector<SceneObject*> Scenes::ActiveObjects() {
  std::vector<SceneObject*> found;
  for (const auto& scene : Global<State>().loaded) {
    for (const auto& root : scene->m_roots) CollectActive(*root, found);
  }
  for (const auto& root : Kept().m_roots) CollectActive(*root, found);
  return found;
}

Tessaroc::Event<void(Ref<Scene>, LoadMode)>& Scenes::Loaded() { return Global<State>().onLoaded; }
Tessaroc::Event<void(Ref<Scene>)>& Scenes::Unloaded() { return Global<State>().onUnloaded; }
Tessaroc::Event<void(Ref<Scene>, Ref<Scene>)>& Scenes::ActiveChanged() { return Global<State>().onActiveChanged; }

void Scenes::DestroyAll() {
  State& state = Global<State>();
  // By index, since a hook may load a scene and grow the list. The scenes stay listed, so Active()
  // still has one to return.
  for (size_t i = 0; i < state.loaded.size(); ++i) state.loaded[i]->Clear();
  state.kept->Clear();
}

}  // namespace Host
