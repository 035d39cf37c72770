#pragma once

#include <filesystem>

#include "base/format.h"
#include "host/system/screen.h"
#include "render/pipeline/render_pipeline.h"
#include "render/register_types.h"
#include "render/renderers/velk_scene_renderer.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace Testing {

using namespace Tessaroc::Rendering;

/// The example package's pipeline with a scene renderer at its defaults, and a camera at the origin. On any device.
struct SceneRig {
  static constexpr int kUiRenderer = 1;
  static constexpr int kUiLayer = 5;

  SceneRig() {
    RegisterTypes();
    std::filesystem::copy(SourcePath("examples/game/package/Assets/Resources"),
                          app.PackageFolder() + "/Assets/Resources", std::filesystem::copy_options::recursive);
    Host::Screen::SetSize({256, 128});
    Host::Graphics::ApplyBuiltInSettings();
    asset = KeshRenderPipelineAsset::Current();
    data = assets.Add<VelkSceneRendererData>("Scene");
    asset->rendererDataList[0] = data;
    asset->cameraQualityTypeSettings = {{.resolutionScale = 1}, {.resolutionScale = 0.5f}};
    camera = Place<Host::Camera>("Main Camera");
    camera->cullingMask = ~(1u << kUiLayer);
  }

  KeshAdditionalCameraData& CameraData() { return CameraExtensions::GetKeshAdditionalCameraData(*camera); }

  /// An overlay that sees the UI layer alone.
  Host::Ref<Host::Camera> AddUiCamera(bool halfSize) {
    const auto overlay = Place<Host::Camera>("UI Camera");
    overlay->clear = Host::CameraClear::Depth;
    overlay->cullingMask = 1u << kUiLayer;
    KeshAdditionalCameraData& overlayData = CameraExtensions::GetKeshAdditionalCameraData(*overlay);
    overlayData.renderType = CameraRenderType::Overlay;
    overlayData.RendererIndex = kUiRenderer;
    overlayData.qualityType = halfSize;
    CameraData().cameraStack()->push_back(overlay);
    return overlay;
  }

  /// With hard shadows, shining down.
  static Host::Ref<Host::Light> AddLight(Host::LightType type, Host::Vec3 position = {}) {
    const auto light = Place<Host::Light>("Light", position);
    light->type = type;
    light->shadows = Host::LightShadows::Hard;
    light->Owner().SetRotation(Host::FromEuler({type == Host::LightType::Directional ? 50 : 90, 30, 0}));
    return light;
  }

  Host::Ref<Host::Material> AddMaterial(const std::string& name, int queue, std::string_view passes) {
    const Host::Ref<Host::Material> material = assets.AddMaterial(name, passes);
    material->SetQueue(queue);
    return material;
  }

  TestApp app;
  TestAssets assets;
  Host::Ref<KeshRenderPipelineAsset> asset;
  Host::Ref<VelkSceneRendererData> data;
  Host::Ref<Host::Camera> camera;
};

}  // namespace Testing
