#include "render/data/pipeline_asset.h"

#include <numeric>

#include "base/format.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "render/data/float_to_int.h"
#include "render/data/global_settings.h"

namespace Tessaroc::Rendering {

using GlobalSettings = KeshRenderPipelineGlobalSettings;

namespace {

float AreaOf(glm::ivec2 size) { return static_cast<float>(int64_t{size.x} * size.y); }

}  // namespace

void KeshRenderPipelineAsset::CameraQualityTypeSetting::Describe(Host::Fields& fields) {
  fields("useDeviceBasedResolutionScale", useDeviceBasedResolutionScale)("baselineRating", baselineRating);
  fields("baselineResolution", baselineResolution)("minRating", minRating)("maxResolution", maxResolution);
  fields("resolutionScale", resolutionScale);
}

Host::Ref<KeshRenderPipelineAsset> KeshRenderPipelineAsset::Current() {
  return Host::Graphics::Settings().CurrentPipeline().As<KeshRenderPipelineAsset>();
}

Host::Ref<KeshRenderPipelineAsset> KeshRenderPipelineAsset::Default() {
  return Host::Graphics::Settings().pipeline.As<KeshRenderPipelineAsset>();
}

glm::ivec2 KeshRenderPipelineAsset::ScaleToRating(float baselineRating, float baselineResolution, float deviceRating,
                                                  int width, int height, float maxResolution) {
  constexpr int kStep = 16;
  const float pixels = AreaOf({width, height});
  if (deviceRating > baselineRating && pixels <= baselineResolution) return {width, height};

  const float target = std::min({deviceRating / baselineRating * baselineResolution, pixels, maxResolution});
  const float scale = std::fmax(std::sqrt(target / pixels), 0.1f);
  const int newHeight = kStep * std::max(ToInt(0.5f + scale * static_cast<float>(height) / kStep), 1);
  return {kStep * std::max(ToInt(scale * (scale * pixels) / static_cast<float>(newHeight) / kStep), 1), newHeight};
}

void KeshRenderPipelineAsset::CreateRenderers() {
  DestroyRenderers();
  m_renderers.resize(rendererDataList.size());
  for (size_t i = 0; i < m_renderers.size(); ++i) {
    if (rendererDataList[i]) m_renderers[i] = rendererDataList[i]->InternalCreate();
  }
}

void KeshRenderPipelineAsset::DestroyRenderers() {
  for (auto& renderer : m_renderers) renderer.reset();
}

KeshScriptableRenderer* KeshRenderPipelineAsset::GetRenderer(int index) {
  if (!TryGetRendererData(index)) {
    Host::Console::Warning(Format("Renderer at index {0} is missing, falling back to Default Renderer", index));
    index = DefaultRendererIndex;
    if (!TryGetRendererData(index)) {
      Host::Console::Warning("Default Renderer is missing!");
      return nullptr;
    }
  }
  if (m_renderers.size() != rendererDataList.size()) CreateRenderers();
  if (rendererDataList[index]->IsInvalidated() || !m_renderers[index]) {
    m_renderers[index].reset();
    m_renderers[index] = rendererDataList[index]->InternalCreate();
  }
  return m_renderers[index].get();
}

Host::Ref<KeshScriptableRendererData> KeshRenderPipelineAsset::TryGetRendererData(int index) const {
  return index >= 0 && index < std::ssize(rendererDataList) ? rendererDataList[index] : nullptr;
}

std::vector<int> KeshRenderPipelineAsset::rendererIndexList() const {
  std::vector<int> indices(rendererDataList.size() + 1);
  std::iota(indices.begin(), indices.end(), -1);
  return indices;
}

bool KeshRenderPipelineAsset::ValidateRendererData(int index) const {
  if (index < -1) throw ArgumentOutOfRangeError("a renderer index is -1 or more");
  return static_cast<bool>(TryGetRendererData(index == -1 ? DefaultRendererIndex : index));
}

bool KeshRenderPipelineAsset::ValidateRendererDataList(bool partial) const {
  const auto exists = [](const auto& data) { return static_cast<bool>(data); };
  return partial ? std::ranges::all_of(rendererDataList, exists) : std::ranges::any_of(rendererDataList, exists);
}

const KeshRenderPipelineResources& KeshRenderPipelineAsset::Resources() const {
  return renderPipelineResources ? *renderPipelineResources : Global<KeshRenderPipelineResources>();
}

const PipelineCommonMaterials& KeshRenderPipelineAsset::CommonMaterials() {
  if (!m_commonMaterials) m_commonMaterials.emplace(Resources().shaders);
  return *m_commonMaterials;
}

glm::ivec2 KeshRenderPipelineAsset::GetRenderSize(int qualityTypeIndex, float deviceRating, int width,
                                                  int height) const {
  if (qualityTypeIndex < 0 || qualityTypeIndex >= std::ssize(cameraQualityTypeSettings)) return {width, height};
  const CameraQualityTypeSetting& s = cameraQualityTypeSettings[qualityTypeIndex];
  if (s.useDeviceBasedResolutionScale && s.baselineRating > 0 && deviceRating > 0 &&
      std::min({s.baselineResolution.x, s.baselineResolution.y, width, height}) >= 1) {
    return ScaleToRating(s.baselineRating, AreaOf(s.baselineResolution), std::max(s.minRating, deviceRating), width,
                         height, AreaOf(s.maxResolution));
  }
  const Host::Vec2 scaled = Host::Vec2(width, height) * s.resolutionScale;
  return {ToInt(scaled.x), ToInt(scaled.y)};
}

std::span<const std::string> KeshRenderPipelineAsset::renderingLayerMaskNames() const {
  return GlobalSettings::instance()->renderingLayerNames();
}

std::span<const std::string> KeshRenderPipelineAsset::prefixedRenderingLayerMaskNames() const {
  return GlobalSettings::instance()->prefixedRenderingLayerNames();
}

std::span<const std::string> KeshRenderPipelineAsset::lightLayerNames() const {
  return GlobalSettings::instance()->lightLayerNames();
}

std::span<const std::string> KeshRenderPipelineAsset::decalLayerNames() const {
  return GlobalSettings::instance()->decalLayerNames();
}

void KeshRenderPipelineAsset::Describe(Host::Fields& fields) {
  fields("shadowMaxDistance", shadowMaxDistance)("shadowDepthBias", shadowDepthBias);
  fields("shadowNormalBias", shadowNormalBias)("rendererDataList", rendererDataList);
  fields("m_defaultRendererIndex", DefaultRendererIndex)("m_renderPipelineResources", renderPipelineResources);
  fields("m_defaultShaderName", defaultShaderName)("m_shaderLod", ShaderLod);
  fields("m_reflectionProbesAtlasResolution", ReflectionProbesAtlasResolution);
  fields("m_decalAtlasResolution", DecalAtlasResolution)("m_useConstantBatching", UseConstantBatching);
  fields("m_useNativeRenderPass", UseNativeRenderPass)("m_cullRenderPassByRendererList", CullRenderPassByRendererList);
  fields("m_combineRenderPass", CombineRenderPass)("cameraQualityTypeSettings", cameraQualityTypeSettings);
  fields("defaultCameraQualityTypeSetting", defaultCameraQualityTypeSetting);
}

}  // namespace Tessaroc::Rendering
