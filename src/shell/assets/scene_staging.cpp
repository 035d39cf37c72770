/*
 * Moves the camera, lights and volume in force to the scene that takes over. A single scene is
 * searched as a whole by component and object name, an additive one by walking its objects. The
 * members remember what was taken, so that the next additive setup can switch it off.
 */
#include "shell/assets/scene_staging.h"

#include "core/helpers/morva_extension.h"

namespace Framework::Resource::AssetManager {
namespace {

using namespace XSceneSetting;
using Host::Ref;
using Host::SceneObject;

// Scene objects are found by these exact names.
constexpr std::string_view kCameraName = "Main Camera";
constexpr std::string_view kVolumeName = "Global Volume";

}  // namespace

void SceneStaging::SetUpSingle(const Ref<Host::Camera>& camera) {
  SetLightMask(Host::Scenes::FindComponents<Host::Light>(), GetSingleSceneMask());
  if (const auto object = camera ? Ref(&camera->Owner()) : Host::Scenes::Find(kCameraName))
    TakeCamera(*object, GetSingleSceneMask());
  // If no such object exists, the volume taken earlier stays in m_mainVolume.
  if (const auto object = Host::Scenes::Find(kVolumeName)) m_mainVolume = object->GetComponent<Host::Volume>();
  SetVolumeWidget(m_mainVolume, kKeepLayer);
}

void SceneStaging::SetUpAdditive(const Ref<Host::Scene>& scene) {
  // The list is emptied while the old lights go off, and the walk below fills it anew. With an
  // empty scene only this step happens; camera and volume stay.
  for (const Ref<Host::Light>& light : std::exchange(m_lights, {})) {
    if (light) light->SetEnabled(false);
  }
  if (!scene) return;
  for (const Ref<SceneObject>& root : scene->Roots()) {
    Utils::MorvaExtension::ExecuteAll(
        *root, [this](SceneObject& object) { TakeFromAdditive(object); }, [](SceneObject&) { return true; });
  }
}

// One object may pass several of these tests. If two objects bear the camera's name, the one
// visited last stays in force.
void SceneStaging::TakeFromAdditive(SceneObject& object) {
  if (const Ref<Host::Light> light = object.GetComponent<Host::Light>()) {
    SetLightMask(*light, GetAddSceneLayerMask());
    m_lights.push_back(light);
    light->SetEnabled(true);
  }
  if (object.Name() == kCameraName) {
    // Off first, then on in TakeCamera: when a scene is set up again, both may be the same camera,
    // and the reverse order would leave it disabled.
    if (m_mainCamera) m_mainCamera->SetEnabled(false);
    TakeCamera(object, GetAddSceneLayerMask());
  }
  if (object.Name() == kVolumeName) {
    // Must happen before the next line overwrites the only reference kept to the old volume.
    if (m_mainVolume) m_mainVolume->weight = 0;
    m_mainVolume = object.GetComponent<Host::Volume>();
    SetVolumeWidget(m_mainVolume, GetAddSceneLayer());
  }
}

// The object must have a camera component, as it is used without a check. The camera is enabled
// last, once its masks and stack are set.
void SceneStaging::TakeCamera(SceneObject& object, uint32_t mask) {
  m_mainCamera = object.GetComponent<Host::Camera>();
  CameraData& data = Tessaroc::Rendering::CameraExtensions::GetKeshAdditionalCameraData(*m_mainCamera);
  SetCameraVolumeLayerMask(data, mask);
  SetCameraCullingMask(*m_mainCamera, mask);
  SetCameraStack(data);
  m_mainCamera->SetEnabled(true);
}

}  // namespace Framework::Resource::AssetManager
