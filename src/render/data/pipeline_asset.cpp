/*
 * Hands out renderers and shared materials on demand, built from the assets that the configuration
 * refers to. m_renderers mirrors rendererDataList slot by slot, and GetRenderer keeps the two in
 * step: it builds a slot that is empty or whose data was invalidated. Validation can therefore
 * simply destroy the renderers, since the next lookup makes them again. Both the renderers and the
 * materials belong to the asset.
 */
#include "render/data/pipeline_asset.h"

#include <numeric>

#include "base/format.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "render/data/float_to_int.h"
#include "render/data/global_settings.h"

namespace Tessaroc::Rendering {

using GlobalSettings = KeshRenderPipelineGlobalSettings;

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

void KeshRenderPipelineAsset::CreateRenderers() {
  // Renderers already made are disposed first, as overwriting their slots would destroy them
  // without Dispose.
  DestroyRenderers();
  m_renderers.resize(rendererDataList.size());
  for (size_t i = 0; i < m_renderers.size(); ++i) {
    // An empty entry keeps its place with a null renderer, so that the indices of both lists still
    // match.
    if (rendererDataList[i]) m_renderers[i] = rendererDataList[i]->InternalCreate();
  }
}

KeshRenderPipelineAsset::~KeshRenderPipelineAsset() {
  // The members' own destructors would free the renderers without calling Dispose on them.
  DestroyRenderers();
  if (m_commonMaterials) m_commonMaterials->Dispose();
}

void KeshRenderPipelineAsset::DestroyRenderers() {
  // The slots become null but the vector keeps its length, so with an unchanged list GetRenderer
  // rebuilds just the slot it is asked for.
  for (auto& renderer : m_renderers) DestroyRenderer(renderer);
}

void KeshRenderPipelineAsset::DestroyRenderer(std::unique_ptr<KeshScriptableRenderer>& renderer) {
  if (!renderer) return;
  renderer->Dispose();
  renderer.reset();
}

KeshScriptableRenderer* KeshRenderPipelineAsset::GetRenderer(int index) {
  // An index is missing when it is out of range or its entry is empty. With two renderers and a
  // default of 0, index 5 warns and becomes 0; so does -1, which ValidateRendererData accepts
  // without a warning.
  if (!TryGetRendererData(index)) {
    Host::Console::Warning(Format("Renderer at index {0} is missing, falling back to Default Renderer", index));
    index = DefaultRendererIndex;
    if (!TryGetRendererData(index)) {
      Host::Console::Warning("Default Renderer is missing!");
      return nullptr;
    }
  }
  // Must come before m_renderers is indexed, which may still be empty or shorter than the list. A
  // change of length rebuilds all renderers.
  if (m_renderers.size() != rendererDataList.size()) CreateRenderers();
  // InternalCreate clears the invalidated mark, so a renderer that CreateRenderers has just made
  // is not made twice.
  if (rendererDataList[index]->IsInvalidated() || !m_renderers[index]) {
    DestroyRenderer(m_renderers[index]);
    m_renderers[index] = rendererDataList[index]->InternalCreate();
  }
  // The asset keeps ownership, and the pointer is good only until this slot is rebuilt or
  // destroyed.
  return m_renderers[index].get();
}

Host::Ref<KeshScriptableRendererData> KeshRenderPipelineAsset::TryGetRendererData(int index) const {
  return index >= 0 && index < std::ssize(rendererDataList) ? rendererDataList[index] : nullptr;
}

std::vector<int> KeshRenderPipelineAsset::rendererIndexList() const {
  // Three renderers give -1, 0, 1, 2; an empty list gives just -1.
  std::vector<int> indices(rendererDataList.size() + 1);
  std::iota(indices.begin(), indices.end(), -1);
  return indices;
}

bool KeshRenderPipelineAsset::ValidateRendererData(int index) const {
  if (index < -1) throw ArgumentOutOfRangeError("a renderer index is -1 or more");
  // An index past the end is no error but gives false.
  return static_cast<bool>(TryGetRendererData(index == -1 ? DefaultRendererIndex : index));
}

bool KeshRenderPipelineAsset::ValidateRendererDataList(bool partial) const {
  const auto exists = [](const auto& data) { return static_cast<bool>(data); };
  // For an empty list all_of gives true and any_of false.
  return partial ? std::ranges::all_of(rendererDataList, exists) : std::ranges::any_of(rendererDataList, exists);
}

const KeshRenderPipelineResources& KeshRenderPipelineAsset::Resources() const {
  return renderPipelineResources ? *renderPipelineResources : Global<KeshRenderPipelineResources>();
}

const PipelineCommonMaterials& KeshRenderPipelineAsset::CommonMaterials() {
  // Built at the first call, from the shaders named at that moment; later calls return the same
  // set.
  if (!m_commonMaterials) m_commonMaterials.emplace(Resources().shaders);
  return *m_commonMaterials;
}

std::span<const std::string> KeshRenderPipelineAsset::renderingLayerMaskNames() const {
  return GlobalSettings::instance()->renderingLayerMaskNames();
}

std::span<const std::string> KeshRenderPipelineAsset::prefixedRenderingLayerMaskNames() const {
  return GlobalSettings::instance()->prefixedRenderingLayerMaskNames();
}

std::span<const std::string> KeshRenderPipelineAsset::lightLayerNames() const {
  return GlobalSettings::instance()->lightLayerNames();
}

std::span<const std::string> KeshRenderPipelineAsset::decalLayerNames() const {
  return GlobalSettings::instance()->decalLayerNames();
}

void KeshRenderPipelineAsset::Describe(Host::Fields& fields) {
  // Keys are written apart from the members, so renaming a member leaves its key as it is:
  // ShaderLod goes by "m_shaderLod". The renderers and common materials are left out, being made
  // on demand.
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
