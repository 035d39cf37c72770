#pragma once

#include <vector>

#include "host/scene/scene.h"
#include "shell/assets/xscene_setting.h"

namespace Framework::Resource::AssetManager {

/// The camera, lights and volume that are in force, and how they pass from one scene to another.
class SceneStaging {
 public:
  const Host::Ref<Host::Camera>& MainCamera() const { return m_mainCamera; }

  /// Without a camera, it takes the object "Main Camera".
  void SetUpSingle(const Host::Ref<Host::Camera>& camera = {});

  /// Looks below the scene's root objects, not at those themselves.
  void SetUpAdditive(const Host::Ref<Host::Scene>& scene);

 private:
  void TakeCamera(Host::SceneObject& object, uint32_t mask);
  void TakeFromAdditive(Host::SceneObject& object);

  Host::Ref<Host::Camera> m_mainCamera;
  Host::Ref<Host::Volume> m_mainVolume;
  std::vector<Host::Ref<Host::Light>> m_lights;
};

}  // namespace Framework::Resource::AssetManager
