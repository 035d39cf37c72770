/*
 * Lists the serialised settings of a scene renderer, makes the renderer from them, and reduces
 * them to the switches of one camera. A RenderConfig is computed anew for each camera, so it
 * reflects the data as it stands at that moment.
 */
#include "render/renderers/scene_renderer_data.h"

#include "host/scene/fields.h"
#include "render/data/camera_data.h"
#include "render/renderers/common_scene_renderer.h"

namespace Tessaroc::Rendering {

void SceneRendererData::Describe(Host::Fields& fields) {
  fields("postProcessData", postProcessData)("postProcessQuality", postProcessQuality);
  fields("requireOpaqueTexture", requireOpaqueTexture)("opaqueTextureDownSample", opaqueTextureDownSample);
  fields("requireDepthTexture", requireDepthTexture)("depthTextureDownSample", depthTextureDownSample);
  fields("clusterZStart", clusterZStart)("clusterZEnd", clusterZEnd)("useGPUPipeline", useGPUPipeline);
  fields("enableScreenDistortion", enableScreenDistortion)("enableDecal", enableDecal);
  fields("decalImportance", decalImportance)("decalDistance", decalDistance);
  fields("shadowQualitySetting", shadowQualitySetting)("opaquePassMSAA", opaquePassMSAA);
  fields("shaderKeywordsNeedReset", shaderKeywordsNeedReset);
}

std::unique_ptr<KeshScriptableRenderer> CommonSceneRendererData::Create() {
  // Here *this is a CommonSceneRendererData, so the factory takes the cull parameter functions
  // through that class.
  return CreateSceneRenderer<CommonSceneRenderer>(*this);
}

// Post-processing needs the quality setting, the camera's data and the camera's own flag together;
// a null cameraData turns it off without being read.
CommonSceneRenderer::RenderConfig::RenderConfig(const SceneRendererData& data,
                                                const PostProcessQuality& postProcessQuality, const Host::Camera&,
                                                const KeshAdditionalCameraData* cameraData)
    : hasAdditionData(cameraData != nullptr),
      postProcessEnabled(postProcessQuality.PostProcessEnabled && cameraData && cameraData->PostProcessEnabled),
      needOpaqueTexture(data.requireOpaqueTexture),
      needDepthTexture(data.requireDepthTexture),
      needScreenDistortion(data.enableScreenDistortion) {
  // Leaves all four shadow switches at their default of false. A camera without data does not stop
  // here: if the data enables main light shadows, it gets mainLightShadowCastEnabled and
  // anyShadowCastEnabled true, yet postProcessEnabled false.
  if (cameraData && !cameraData->ShadowCastEnabled) return;
  mainLightShadowCastEnabled = data.MainLightShadowCastEnabled();
  additionalLightsShadowCastEnabled = data.AdditionalLightsShadowCastEnabled();
  mainLightStaticShadowCastEnabled = data.MainLightStaticShadowCastEnabled();
  anyShadowCastEnabled =
      mainLightShadowCastEnabled || additionalLightsShadowCastEnabled || mainLightStaticShadowCastEnabled;
}

}  // namespace Tessaroc::Rendering
