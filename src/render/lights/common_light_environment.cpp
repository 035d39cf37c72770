/*
 * Records the setup pass that publishes the main light, and holds the helpers that limit, count,
 * pack and publish additional lights. The main light's constants are computed while the graph is
 * recorded and kept by value in the pass data; PublishMainLight only sends them when the pass
 * runs. AdditionalLightArrays works in two steps, Pack and then Publish, over arrays of one fixed
 * length.
 */
#include "render/lights/common_light_environment.h"

#include "host/gfx/render_settings.h"
#include "render/graph/render_graph.h"
#include "render/lights/light_util.h"

namespace Tessaroc::Rendering {
namespace {

struct MainLightSetupPassData {
  Host::Vec4 mainLightColor;
  Host::Vec4 mainLightPos;
  Host::Vec4 mainLightOcclusionProbesChannel;
  float mainLightRenderingLayerMask = 0;  ///< The mask's 32 bits, never a converted number.
  MixedLightingMode mixedLightingMode = MixedLightingMode::None;
  Host::Keyword pipelineKeyword;
};

void PublishMainLight(MainLightSetupPassData& data, SetupGraphContext& context) {
  SetupCommandBuffer& cmd = context.cmd;
  if (!data.pipelineKeyword.IsEmpty()) cmd.EnableShaderKeyword(data.pipelineKeyword);
  cmd.SetGlobalVector("_MainLightPosition", data.mainLightPos);
  cmd.SetGlobalVector("_MainLightColor", data.mainLightColor);
  cmd.SetGlobalVector("_MainLightOcclusionProbes", data.mainLightOcclusionProbesChannel);
  cmd.SetGlobalFloat("_MainLightLayerMask", data.mainLightRenderingLayerMask);

  const bool shadowmask = data.mixedLightingMode == MixedLightingMode::Shadowmask;
  // The quality setting is read when the pass runs, not when it is recorded. Shadowmask mode sets
  // both keywords, or SHADOWS_SHADOWMASK alone with distance shadowmasks; Subtractive sets
  // LIGHTMAP_SHADOW_MIXING alone.
  const bool plainShadowmask = shadowmask && !Host::Graphics::Settings().Quality().distanceShadowmask;
  cmd.SetShaderKeyword("LIGHTMAP_SHADOW_MIXING",
                       data.mixedLightingMode == MixedLightingMode::Subtractive || plainShadowmask);
  cmd.SetShaderKeyword("SHADOWS_SHADOWMASK", shadowmask);
  // Ends what an earlier frame may have left on. A pass that publishes additional lights has to
  // run after this one and switch its keyword on again.
  cmd.DisableShaderKeyword("_ADDITIONAL_LIGHTS");
  cmd.DisableShaderKeyword("CLUSTER_DECAL");
}

}  // namespace

void CommonLightEnvironment::SetupMainLightProperties(RenderGraph& graph,
                                                      const std::optional<VisibleLightInfo>& mainLight,
                                                      MixedLightingMode mixedLightingMode,
                                                      Host::Keyword pipelineKeyword) {
  auto builder = graph.AddSetupPass<MainLightSetupPassData>("Setup Main Light Properties");
  MainLightSetupPassData& data = builder.Data();
  // The call below fills these two, but the main light publishes neither.
  Host::Vec4 direction;
  Host::Vec4 attenuation;
  LightUtil::InitializeLightConstants_Common(mainLight ? &*mainLight : nullptr, data.mainLightColor, data.mainLightPos,
                                             direction, attenuation, data.mainLightOcclusionProbesChannel,
                                             data.mainLightRenderingLayerMask);
  data.mixedLightingMode = mixedLightingMode;
  data.pipelineKeyword = pipelineKeyword;
  builder.SetSetupFunc(&PublishMainLight);
}

// A view into the caller's lights, not a copy. The minimum is needed because `first` must not ask
// for more than there are; lights past the limit drop off the end.
std::span<const VisibleLightInfo> CommonLightEnvironment::WithinLimit(std::span<const VisibleLightInfo> lights) {
  return lights.first(std::min<size_t>(lights.size(), LightUtil::MaxVisibleAdditionalLights()));
}

int CommonLightEnvironment::CountOf(Host::LightType type, std::span<const VisibleLightInfo> lights) {
  return static_cast<int>(std::ranges::count(lights, type, &VisibleLightInfo::lightType));
}

AdditionalLightArrays::AdditionalLightArrays() : m_layerMasks(LightUtil::MaxVisibleAdditionalLights()) {
  for (auto* array : {&m_positions, &m_colors, &m_attenuations, &m_directions, &m_occlusionProbeChannels}) {
    array->assign(m_layerMasks.size(), Host::Vec4(0));
  }
}

void AdditionalLightArrays::Pack(std::span<const VisibleLightInfo> lights) {
  for (size_t i = 0; i < std::min(lights.size(), m_layerMasks.size()); ++i) {
    // Colors come before positions and directions before attenuations, all of one type, so the
    // compiler would not notice a swap.
    LightUtil::InitializeLightConstants_Common(&lights[i], m_colors[i], m_positions[i], m_directions[i],
                                               m_attenuations[i], m_occlusionProbeChannels[i], m_layerMasks[i]);
  }
}

// Sends the full arrays, old entries included, but no light count: the shaders have to get that
// separately.
void AdditionalLightArrays::Publish(SetupCommandBuffer& cmd) const {
  cmd.SetGlobalVectorArray("_AdditionalLightsPosition", m_positions);
  cmd.SetGlobalVectorArray("_AdditionalLightsColor", m_colors);
  cmd.SetGlobalVectorArray("_AdditionalLightsAttenuation", m_attenuations);
  cmd.SetGlobalVectorArray("_AdditionalLightsDirection", m_directions);
  cmd.SetGlobalVectorArray("_AdditionalLightsOcclusionProbes", m_occlusionProbeChannels);
  cmd.SetGlobalFloatArray("_AdditionalLightsLayerMask", m_layerMasks);
}

}  // namespace Tessaroc::Rendering
