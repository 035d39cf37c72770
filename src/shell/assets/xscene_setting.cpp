#include "shell/assets/xscene_setting.h"

#include "host/system/package.h"
#include "shell/views/ui_manager.h"

namespace Framework::Resource::AssetManager::XSceneSetting {
namespace {

uint32_t BitOf(int layer) { return 1u << (layer & 31); }

}  // namespace

uint32_t GetSingleSceneMask() { return ~(BitOf(Host::Package::LayerByName("UI")) | GetAddSceneLayerMask()); }
int GetAddSceneLayer() { return Host::Package::LayerByName("ShowModel"); }
uint32_t GetAddSceneLayerMask() { return BitOf(GetAddSceneLayer()); }

void SetLightMask(std::span<const Host::Ref<Host::Light>> lights, uint32_t mask) {
  for (const Host::Ref<Host::Light>& light : lights) SetLightMask(*light, mask);
}

void SetCameraStack(CameraData& cameraData) {
  CameraData::CameraStack* stack = cameraData.cameraStack();
  if (!stack) return;
  stack->clear();
  if (XUI::UIManager::HasInstance()) stack->push_back(XUI::UIManager::Instance()->UICamera());
}

void SetVolumeWidget(const Host::Ref<Host::Volume>& volume, int layer) {
  if (!volume) return;
  volume->weight = 1;
  if (layer != kKeepLayer) volume->Owner().SetLayer(layer);
}

Host::Ref<Host::Camera> CreateMapChangeCamera() {
  const auto object = Host::SceneObject::Create("__MapChangeCamera");
  const auto camera = object->AddComponent<Host::Camera>();
  object->AddComponent<CameraData>()->renderType = Tessaroc::Rendering::CameraRenderType::Base;
  object->KeepAcrossScenes();
  camera->SetEnabled(false);
  return camera;
}

}  // namespace Framework::Resource::AssetManager::XSceneSetting
