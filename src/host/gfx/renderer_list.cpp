#include "host/gfx/renderer_list.h"

#include <bit>

#include "host/gfx/render_settings.h"
#include "host/scene/scene_object.h"

namespace Host {
namespace {

/// A number that orders like the float.
uint32_t Ordered(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  return bits >> 31 ? ~bits : bits | 0x80000000;
}

uint64_t SortKey(uint32_t sorting, const VisibleRenderer& visible, int queue) {
  // Keeping the exponent and one bit more leaves two steps for each doubling of the distance.
  constexpr uint32_t kCoarse = 0xFFC00000;
  uint64_t key = 0;
  if (sorting & (SortBy::kSortingLayer | SortBy::kCanvasOrder | SortBy::kRendererPriority)) {
    key |= static_cast<uint64_t>(visible.renderer->sortingOrder - INT16_MIN) << 48;
  }
  if (sorting & SortBy::kRenderQueue) key |= static_cast<uint64_t>(std::clamp(queue, 0, 0xFFFF)) << 32;
  if (sorting & SortBy::kBackToFront) return key | ~Ordered(visible.distance);
  return sorting & SortBy::kQuantizedFrontToBack ? key | (Ordered(visible.distance) & kCoarse) : key;
}

int FindPass(const ShaderData& shader, PassTag tag, int maximumLod) {
  for (size_t i = 0; i < shader.passes.size(); ++i) {
    if (shader.passes[i].tagId == tag && shader.passes[i].lod <= maximumLod) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void RendererList::Build(const RendererListDesc& desc, std::span<const VisibleRenderer> candidates) {
  const RenderSettings& settings = Graphics::Settings();
  m_desc = desc;
  m_items.clear();
  for (uint32_t index = 0; index < candidates.size(); ++index) {
    const MeshRenderer& renderer = *candidates[index].renderer;
    if (!(desc.layerMask >> renderer.Owner().Layer() & 1)) continue;
    if (!(desc.renderingLayerMask & renderer.renderingLayerMask)) continue;
    const Material* material = renderer.material.Get();
    if (!material || !material->GetShader()) continue;
    const ShaderData& shader = material->GetShader()->Data();
    const int queue = material->Data().queue.value_or(shader.queue);
    if (queue < desc.queues.lowest || queue > desc.queues.highest) continue;
    if (!shader.pipeline.empty() && shader.pipeline != settings.pipelineTag) continue;

    const ResourceId drawn = (desc.overrideMaterial ? desc.overrideMaterial.Get() : material)->Data().id;
    for (const PassTag& tag : desc.passTags) {
      const int pass = tag.IsEmpty() ? -1 : FindPass(shader, tag, settings.maximumShaderLod);
      if (pass < 0) continue;
      m_items.push_back({SortKey(desc.sorting, candidates[index], queue),
                         desc.sorting & SortBy::kStateChanges ? drawn.serial : 0, static_cast<uint32_t>(m_items.size()),
                         &renderer, drawn, desc.overrideMaterial ? desc.overridePass : pass, index});
    }
  }
  if (desc.sorting == 0) return;
  std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.stateKey != b.stateKey ? a.stateKey < b.stateKey : a.sequence < b.sequence;
  });
}

}  // namespace Host
