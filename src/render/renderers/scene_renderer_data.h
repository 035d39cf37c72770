/*
 * Holds the settings a scene renderer works from and turns them into the forms its callers ask
 * for. The two static functions derive cull parameters from a settings object, Quality() supplies
 * a fallback for an unset asset, and the shadow getters forward to one ShadowQualitySetting.
 * Nothing is cached, so a changed field shows in the next call. Derived classes add fields of
 * their own and extend Describe().
 */
#pragma once

#include <string>
#include <vector>

#include "render/data/render_importance.h"
#include "render/data/renderer.h"
#include "render/lights/cluster_environment.h"
#include "render/lights/forward_environment.h"
#include "render/post/post_process_assets.h"

namespace Tessaroc::Rendering {

/// The settings of a scene renderer. Nothing is clamped.
class SceneRendererData : public KeshScriptableRendererData {
 public:
  /// The camera data is not read.
  static ClusterCullParameters GetClusterCullParameters(const SceneRendererData& data,
                                                        const KeshAdditionalCameraData* /*cameraData*/) {
    // Filled by position, start before end: the defaults give {1, 256}.
    return {data.clusterZStart, data.clusterZEnd};
  }
  // Forward culling gets default parameters whatever the settings say, so clusterZStart and
  // clusterZEnd have no effect through this function.
  static ForwardCullParameters GetForwardCullParameters(const SceneRendererData&, const KeshAdditionalCameraData*) {
    return {};
  }

  Host::Ref<PostProcessResources> postProcessData;  ///< Required.
  // May stay null; read it through Quality(), which copes with that.
  Host::Ref<PostProcessQuality> postProcessQuality;
  bool requireOpaqueTexture = false;
  int opaqueTextureDownSample = 0;  ///< How often its sides are halved.
  bool requireDepthTexture = false;
  int depthTextureDownSample = 0;
  float clusterZStart = 1;
  float clusterZEnd = 256;
  bool useGPUPipeline = true;  ///< Light by clusters where the device can, else by forward+.
  bool enableScreenDistortion = true;
  bool enableDecal = true;
  RenderImportance decalImportance = RenderImportance::NotImportant;
  float decalDistance = 128;
  // The one source of the shadow getters below. Replacing it changes all of their answers
  // together.
  ShadowQualitySetting shadowQualitySetting = ShadowQualitySetting::Default();
  // 1 means a single sample per pixel, that is, no multisampling.
  int opaquePassMSAA = 1;
  /// Switched off after every camera. By default all that its passes may leave on.
  std::vector<std::string> shaderKeywordsNeedReset{"GPU_PIPELINE",
                                                   "_ADDITIONAL_LIGHTS",
                                                   "CLUSTER_DECAL",
                                                   "_MAIN_LIGHT_SHADOWS_CASCADE",
                                                   "LIGHTMAP_SHADOW_MIXING",
                                                   "SHADOWS_SHADOWMASK",
                                                   "_MAIN_LIGHT_SHADOWS",
                                                   "_ADDITIONAL_LIGHT_SHADOWS",
                                                   "LIGHTING_PASS_OUTPUT_NEED_NORMAL",
                                                   "_MAIN_LIGHT_STATIC_SHADOWS",
                                                   "_LINEAR_TO_SRGB_CONVERSION",
                                                   "_SHADOWS_SOFT"};

  // Falls back to the default quality when no asset is set, so a caller needs no null check of its
  // own.
  const PostProcessQuality& Quality() const {
    return postProcessQuality ? *postProcessQuality : PostProcessQuality::DefaultQuality();
  }

  // Final, like the other overridden shadow getters: a derived class changes the answer through
  // shadowQualitySetting, not by overriding.
  bool MainLightShadowCastEnabled() const final { return shadowQualitySetting.mainLightShadowCastEnabled; }
  CascadeCount MainLightShadowCascadeCount() const final { return shadowQualitySetting.mainLightShadowCascadeCount; }
  // The cast hands on the setting's underlying number, so its values have to be the resolutions
  // themselves and not indices into a list.
  int MainLightShadowmapResolution() const {
    return static_cast<int>(shadowQualitySetting.mainLightShadowmapResolution);
  }

  // Static shadows have their own switch, cascade count and resolution, independent of the dynamic
  // ones above.
  bool MainLightStaticShadowCastEnabled() const final { return shadowQualitySetting.mainLightStaticShadowCastEnabled; }
  CascadeCount MainLightStaticShadowCascadeCount() const final {
    return shadowQualitySetting.mainLightStaticShadowmapCascadeCount;
  }
  int StaticMainLightShadowmapResolution() const {
    return static_cast<int>(shadowQualitySetting.mainLightStaticShadowmapResolution);
  }

  bool AdditionalLightsShadowCastEnabled() const { return shadowQualitySetting.additionalLightsShadowCastEnabled; }
  int AdditionalLightsShadowmapResolution() const {
    return static_cast<int>(shadowQualitySetting.additionalLightsShadowmapResolution);
  }
  bool SoftShadows() const { return shadowQualitySetting.softShadows; }

  // An override calls this one as well, as VelkSceneRendererData does; otherwise the fields
  // described here would be missing from its description.
  void Describe(Host::Fields& fields) override;
};

// Adds no settings and cannot be derived from. Data with more fields starts from SceneRendererData
// instead.
class CommonSceneRendererData final : public SceneRendererData {
 public:
  /// A new renderer each time, with materials of its own.
  std::unique_ptr<KeshScriptableRenderer> Create() override;
};

}  // namespace Tessaroc::Rendering
