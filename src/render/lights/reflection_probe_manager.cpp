/*
 * Copies the textures of visible reflection probes into slices of one atlas and gives shaders a
 * record of each probe's box, position, sphere and slice. UpdateCachedProbes must run first, since
 * it notes in m_Cache the slice each probe holds; UpdateGPUData then looks the probes up there by
 * id. Cleanup empties atlas and cache together, so no record outlives the slice it names.
 */
#include "render/lights/reflection_probe_manager.h"

#include "host/system/frame_time.h"
#include "render/data/pipeline_asset.h"
#include "render/graph/render_graph.h"
#include "render/lights/light_util.h"

namespace Tessaroc::Rendering {

using Host::Vec3;
using Host::Vec4;

ReflectionProbeManager::ReflectionProbeManager() : m_TextureIndex(LightUtil::maxVisibleReflectionProbes()) {
  for (auto* array : {&m_BoxMax, &m_BoxMin, &m_ProbePosition, &m_BoundingSphere}) {
    array->assign(m_TextureIndex.size(), Vec4(0));
  }
  m_Cache.reserve(m_TextureIndex.size());
  ReInit(128, 64);
}

void ReflectionProbeManager::ReInit(int atlasSize, int atlasSlice) {
  constexpr int kCubeToSlicePass = 3;
  if (atlasSize < 1 || atlasSlice < 1) throw ArgumentOutOfRangeError("an atlas needs a size and a slice");
  // This comes before the comparison, so a call with unchanged sizes keeps the atlas object but
  // still drops its texture and the cached slices.
  if (m_atlas) Cleanup();
  if (m_atlas && m_atlas->BlitMaterial() && m_atlas->Width() == atlasSize && m_atlas->Height() == atlasSize &&
      m_atlas->Slice() == atlasSlice) {
    return;
  }
  const Host::Material* blit = KeshRenderPipelineAsset::Current()->CommonMaterials().blit.get();
  m_atlas.emplace("ReflectionManager_Atlas", atlasSize, atlasSize, atlasSlice, blit, kCubeToSlicePass,
                  "_SourceCubeTex");
}

void ReflectionProbeManager::Cleanup() {
  m_atlas->Cleanup();
  m_Cache.clear();
}

TextureHandle ReflectionProbeManager::UpdateCachedProbes(RenderGraph& graph,
                                                         std::span<const Host::VisibleProbe> probes) {
  constexpr int kLifetime = 3;
  const int64_t frame = Host::FrameTime::Count();
  // A record last used in frame 10 survives frame 12 and goes in frame 13. The absolute value also
  // drops records when the frame count starts over.
  std::erase_if(m_Cache, [&](const auto& entry) { return std::abs(frame - entry.second.lastUsed) >= kLifetime; });
  // The material goes with its pipeline asset.
  if (!m_atlas->BlitMaterial()) ReInit(m_atlas->Width(), m_atlas->Slice());
  m_atlas->EnsureValid();
  const TextureHandle atlas = graph.ImportTexture(m_atlas->Handle());

  int slicesLeft = m_atlas->Slice();
  for (const Host::VisibleProbe& probe : probes) {
    // A probe without a texture costs no slice, since && stops before the decrement. A probe that
    // gets none also loses its old record, so UpdateGPUData cannot use a stale slice for it.
    if (probe.texture && slicesLeft-- > 0) {
      m_Cache[probe.id] = {frame, m_atlas->RequestTextureSlot(graph, atlas, probe.texture)};
    } else {
      m_Cache.erase(probe.id);
    }
  }
  return atlas;
}

void ReflectionProbeManager::UpdateGPUData(std::span<const Host::VisibleProbe> probes, SetupCommandBuffer& cmd) {
  const size_t count = std::min(probes.size(), m_TextureIndex.size());
  for (size_t i = 0; i < count; ++i) {
    const Vec3 position = probes[i].localToWorld[3];
    const auto cached = m_Cache.find(probes[i].id);
    const bool hasSlice = cached != m_Cache.end();
    const Host::VisibleProbe empty{.bounds = {position}, .blendDistance = 1};
    const Host::VisibleProbe& probe = hasSlice ? probes[i] : empty;
    m_BoxMax[i] = {probe.bounds.Max(), probe.blendDistance};
    m_BoxMin[i] = {probe.bounds.Min(), probe.importance};
    m_ProbePosition[i] = {position, probe.boxProjection ? 1 : -1};
    m_BoundingSphere[i] = {position, 2 * glm::length(probe.bounds.extents)};
    m_TextureIndex[i] = static_cast<float>(hasSlice ? cached->second.textureIndex : 0);
  }
  // The arrays go out whole, but entries past count keep earlier values, so a shader must stop at
  // kesh_ReflProbes_Count.
  cmd.SetGlobalVectorArray("kesh_ReflProbes_BoxMax", m_BoxMax);
  cmd.SetGlobalVectorArray("kesh_ReflProbes_BoxMin", m_BoxMin);
  cmd.SetGlobalVectorArray("kesh_ReflProbes_ProbePosition", m_ProbePosition);
  cmd.SetGlobalVectorArray("kesh_ReflProbes_BoundingSphere", m_BoundingSphere);
  cmd.SetGlobalFloatArray("kesh_ReflProbes_TextureIndex", m_TextureIndex);
  cmd.SetGlobalFloat("kesh_ReflProbes_Count", static_cast<float>(count));
  cmd.SetGlobalTexture("kesh_ReflProbes_Atlas", m_atlas->Handle());
}

}  // namespace Tessaroc::Rendering
