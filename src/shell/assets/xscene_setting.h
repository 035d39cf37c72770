#pragma once

#include <span>

#include "host/gfx/light.h"
#include "host/gfx/volume.h"
#include "render/data/camera_data.h"

/// How single and additive scenes share the layers: an additive one has "ShowModel" to itself.
namespace Framework::Resource::AssetManager::XSceneSetting {

using CameraData = Tessaroc::Rendering::KeshAdditionalCameraData;

inline constexpr int kKeepLayer = -1;

/// Every layer but "UI" and "ShowModel". A layer that the package lacks stands for bit 31.
uint32_t GetSingleSceneMask();
int GetAddSceneLayer();
uint32_t GetAddSceneLayerMask();

inline void SetLightMask(Host::Light& light, uint32_t mask) { light.cullingMask = mask; }
void SetLightMask(std::span<const Host::Ref<Host::Light>> lights, uint32_t mask);

inline void SetCameraVolumeLayerMask(CameraData& cameraData, uint32_t mask) { cameraData.volumeLayerMask = mask; }
inline void SetCameraCullingMask(Host::Camera& camera, uint32_t mask) { camera.cullingMask = mask; }

/// Leaves the view manager's UI camera alone on a base camera's stack.
void SetCameraStack(CameraData& cameraData);

/// Gives a volume, if there is one, its full weight and that layer.
void SetVolumeWidget(const Host::Ref<Host::Volume>& volume, int layer);

/// A disabled base camera that outlives scene loads.
Host::Ref<Host::Camera> CreateMapChangeCamera();

}  // namespace Framework::Resource::AssetManager::XSceneSetting
