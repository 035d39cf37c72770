#pragma once

#include "core/singletons/mono_singleton.h"
#include "shell/assets/scene_stack.h"

namespace Framework::Resource::AssetManager {

/// Loads scenes by address, and gives the current one the camera, the lights and the volume. A scene that is on the
/// stack already is not loaded again: the callback gets it once it is there. A load that fails gives no callback.
class XSceneManager final : public Utils::MonoSingleton<XSceneManager> {
 public:
  using Loaded = SceneStack::Loaded;
  using Progress = SceneStack::Progress;

  /// Replaces all scenes; with `isNeedLoading`, behind the loading view.
  void LoadScene(std::string sceneName, Loaded callback = {}, Progress progress = {}, bool isNeedLoading = true);

  /// A new scene is dropped while any other is loading.
  void LoadAdditiveScene(std::string sceneName, Loaded callback = {});
  void OnCloseAdditiveModeAction(std::string sceneName);

  /// Without a camera, it takes the object "Main Camera".
  void SetUpSingle(const Host::Ref<Host::Camera>& camera = {}) { m_stack->Staging().SetUpSingle(camera); }
  const Host::Ref<Host::Camera>& MainCamera() const { return m_stack->Staging().MainCamera(); }

  bool IsLoading() const { return m_stack->IsLoading(); }
  bool InSceneStack(std::string_view sceneName) const { return m_stack->Contains(sceneName); }

  /// "Login.morva" gives "login".
  static std::string SceneNameToLoadName(std::string_view sceneName);

  /// Gives the camera that carries the UI camera while the loading view is up, and makes it at the first call.
  static Host::Ref<Host::Camera> CreateChangeMapCamera();
  /// That camera, or empty before CreateChangeMapCamera.
  static Host::Ref<Host::Camera>& _changeMapCamera();

 private:
  SceneStack::Self m_stack = std::make_shared<SceneStack>();
};

}  // namespace Framework::Resource::AssetManager
