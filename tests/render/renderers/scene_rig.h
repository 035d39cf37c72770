/*
 * Gives renderer tests a pipeline whose settings they can change and a scene they can fill.
 * Construction copies the package's resources, applies its settings and puts new renderer data at
 * place 0 of the pipeline asset, so a change to `data` is a change to that renderer. Tests then
 * add lights, materials and an overlay camera through the helpers, which work on the shared
 * `assets` and the main camera. Drawing a frame is left to whoever holds the rig.
 */
#pragma once

#include <filesystem>

#include "base/format.h"
#include "host/gfx/volume.h"
#include "host/system/screen.h"
#include "render/decals/decal_projector.h"
#include "render/pipeline/render_pipeline.h"
#include "render/post/effect_components.h"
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
    // Taken from the renderer data that the next line replaces; after that, place 0 holds `data`
    // itself and the package's post-processing data could no longer be reached this way.
    data->postProcessData = asset->rendererDataList[0].As<SceneRendererData>()->postProcessData;
    asset->rendererDataList[0] = data;
    asset->cameraQualityTypeSettings = {{.resolutionScale = 1}, {.resolutionScale = 0.5f}};
    if (Host::Ref<Host::Shader>& cluster = asset->renderPipelineResources->shaders.clusterCullCS; !cluster) {
      cluster = assets.Add<Host::Shader>("Cluster", R"({"name": "Cluster", "passes": [
          {"name": "ClusterClear", "writes": ["_clusterGrid"]}, {"name": "ClusterCull", "writes": ["_clusterGrid"]}]})");
    }
    camera = Place<Host::Camera>("Main Camera");
    // Every layer but the UI's: 1u << 5 is 32, and the overlay from AddUiCamera takes just that
    // bit, so no object is seen by both cameras.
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
    // The bool turns into 0 or 1, the places of the two quality settings made in the constructor,
    // so true picks the resolution scale of 0.5.
    overlayData.qualityType = halfSize;
    CameraData().cameraStack()->push_back(overlay);
    return overlay;
  }

  /// With hard shadows, shining down.
  static Host::Ref<Host::Light> AddLight(Host::LightType type, Host::Vec3 position = {}) {
    const auto light = Place<Host::Light>("Light", position);
    light->type = type;
    light->shadows = Host::LightShadows::Hard;
    // A sun slants at 50 degrees and so casts its shadows to the side; the other types point
    // straight down.
    light->Owner().SetRotation(Host::FromEuler({type == Host::LightType::Directional ? 50 : 90, 30, 0}));
    return light;
  }

  Host::Ref<Host::Material> AddMaterial(const std::string& name, int queue, std::string_view passes) {
    const Host::Ref<Host::Material> material = assets.AddMaterial(name, passes);
    material->SetQueue(queue);
    return material;
  }

  /// Every option of the renderer, and what it takes for each to draw something. The first light is the sun.
  void TurnEverythingOn() {
    data->requireDepthTexture = data->requireOpaqueTexture = data->oceanProjectGridEnabled = true;
    data->opaquePassMSAA = 4;
    data->shadowQualitySetting.mainLightShadowCascadeCount = CascadeCount::_2;
    CameraData().NeedAlphaChannel = true;
    // Comes before the spot light is added, so that element 0 below exists and is this directional
    // light or one that the test placed earlier.
    if (Host::Light::AllEnabled().empty()) AddLight(Host::LightType::Directional);
    LightExtensions::GetKeshAdditionalLightData(*Host::Light::AllEnabled()[0]).StaticShadowEnabled = true;
    AddLight(Host::LightType::Spot, {0, 3, 5});
    assets.AddCube("Wall", {0, 0, 8}, lit)->isStatic = true;
    const auto decal = Place<DecalProjector>("Decal", {0, 0, 7});
    // The projector is off while it gets its material, so that it comes on with the material
    // already in place.
    decal->SetEnabled(false);
    decal->SetMaterial(assets.AddMaterial("Decal", "[{}]", R"({"_ThisIsADecalProjectorShader": 1})"));
    decal->SetEnabled(true);
    assets.AddCube("Haze", {0, 0, 3}, haze);
    // Its pass reads the two camera textures that the first line of this function asks for.
    assets.AddCube("Water", {0, -1, 5}, AddMaterial("Water", 2900, R"([{"tag": "Transparent", "depthWrite": false,
        "reads": ["_CameraDepthTexture", "_CameraOpaqueTexture"]}])"));
    const auto effects = assets.Add<Host::VolumeProfile>("Effects");
    effects->GetOrAdd<HBAO>().Strength.Override(1);
    effects->GetOrAdd<DepthOfField>().blur.Override(2);
    effects->GetOrAdd<GaussianBlur>().sampleScale.Override(3);
    effects->GetOrAdd<Bloom>().intensity.Override(10);
    Place<Host::Volume>("Volume")->profile = effects;
  }

  // Members are built in this order, before the constructor's body runs. `app` and `assets` have
  // to stay above the materials, whose initialisers call AddMaterial and so use `assets`;
  // destruction goes the other way and drops the references first.
  TestApp app;
  TestAssets assets;
  Host::Ref<KeshRenderPipelineAsset> asset;
  Host::Ref<VelkSceneRendererData> data;
  Host::Ref<Host::Camera> camera;

  // Descriptions alone, which only the null and recording devices can draw.
  Host::Ref<Host::Material> lit =
      AddMaterial("Lit", 2000, R"([{"tag": "ShadowCaster"}, {"tag": "KeshForward", "reads": [
      {"name": "_MainLightShadowmapTextureArray", "anyOf": ["_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE"]},
      {"name": "_MainLightStaticShadowmapTextureArray", "anyOf": ["_MAIN_LIGHT_STATIC_SHADOWS"]},
      {"name": "_AdditionalLightsShadowmapTextureArray", "anyOf": ["_ADDITIONAL_LIGHT_SHADOWS"]}]}])");
  Host::Ref<Host::Material> glass = AddMaterial("Glass", 3000, R"([{"tag": "DefaultUnlit", "depthWrite": false}])");
  Host::Ref<Host::Material> haze = AddMaterial("Haze", 3000, R"([{"tag": "ScreenDistortion", "depthWrite": false}])");
};

}  // namespace Testing
