#include "render/register_types.h"

#include "core/register_types.h"
#include "render/data/camera_data.h"
#include "render/data/global_settings.h"
#include "render/data/light_data.h"
#include "render/data/pipeline_asset.h"
#include "render/decals/decal_projector.h"
#include "render/renderers/ui_renderer.h"
#include "render/renderers/velk_scene_renderer.h"

namespace Tessaroc::Rendering {

void RegisterTypes() {
  Core::RegisterTypes();
  Host::RegisterComponents<KeshAdditionalCameraData, KeshAdditionalLightData, ShadowBoundMarker, DecalProjector,
                           GraphicsQuality::QualitySelector>();
  Host::RegisterDataAssets<KeshRenderPipelineAsset, KeshRenderPipelineGlobalSettings, KeshRenderPipelineResources,
                           KeshRenderPipelineEditorResources, GraphicsQuality::GPURatingProfile,
                           GraphicsQuality::DeviceLevelProfile>();
  Host::RegisterDataAssets<CommonSceneRendererData, VelkSceneRendererData, UIRendererData>();
}

}  // namespace Tessaroc::Rendering
