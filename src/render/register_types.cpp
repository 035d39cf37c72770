/*
 * Registers the library's types with the host, grouped by kind: components, data assets and volume
 * components. The call to Core comes first and covers the library below.
 */
#include "render/register_types.h"

#include "core/register_types.h"
#include "render/data/camera_data.h"
#include "render/data/global_settings.h"
#include "render/data/light_data.h"
#include "render/data/pipeline_asset.h"
#include "render/decals/decal_projector.h"
#include "render/post/effect_components.h"
#include "render/post/grading_components.h"
#include "render/post/post_process_assets.h"
#include "render/renderers/ui_renderer.h"
#include "render/renderers/velk_scene_renderer.h"
#include "render/water/buoyant_object.h"
#include "render/water/water.h"
#include "render/water/water_baking.h"

namespace Tessaroc::Rendering {

// A new type belongs in the call that fits its base class: PostProcessQuality derives from
// Host::DataAsset, so it is listed with the data assets. Leaving a type out still compiles, but
// files can then not name it.
void RegisterTypes() {
  Core::RegisterTypes();
  Host::RegisterComponents<KeshAdditionalCameraData, KeshAdditionalLightData, ShadowBoundMarker, DecalProjector,
                           GraphicsQuality::QualitySelector>();
  Host::RegisterDataAssets<KeshRenderPipelineAsset, KeshRenderPipelineGlobalSettings, KeshRenderPipelineResources,
                           KeshRenderPipelineEditorResources, GraphicsQuality::GPURatingProfile,
                           GraphicsQuality::DeviceLevelProfile>();
  Host::RegisterDataAssets<CommonSceneRendererData, VelkSceneRendererData, UIRendererData>();
  Host::RegisterComponents<Water, BuoyantObject, WaterBakingData, WaterDepthBaker>();
  Host::RegisterDataAssets<PostProcessQuality, PostProcessResources>();
  // Effect settings derive from Host::VolumeComponent through IPostProcessComponent, so a new
  // effect needs an entry here besides its switch in PostProcessQuality, which is registered as an
  // asset above.
  Host::RegisterVolumeComponents<Bloom, ChannelMixer, ChromaticAberration, ColorAdjustments, ColorCurves, ColorLookup,
                                 DepthOfField, FilmGrain, GaussianBlur, HBAO, LensDistortion, LiftGammaGain,
                                 ShadowsMidtonesHighlights, SplitToning, Tonemapping, Vignette, WhiteBalance>();
}

}  // namespace Tessaroc::Rendering
