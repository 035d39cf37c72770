/*
 * Turns culled renderers into a list of items, each naming a candidate and the shader pass to draw
 * it with. Build drops the candidates that the masks, queue range or pipeline tag rule out, then
 * adds an item for each pass tag that the shader can serve. The main sorting criteria are packed
 * into one 64-bit key, so most comparisons need a single number.
 */
#include "host/gfx/renderer_list.h"

#include <bit>

#include "host/gfx/render_settings.h"

namespace Host {
namespace {

/// A number that orders like the float.
uint32_t Ordered(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  // Negative floats are inverted and the others get the top bit: -1 gives 0x407FFFFF, 0 gives
  // 0x80000000 and 1 gives 0xBF800000.
  return bits >> 31 ? ~bits : bits | 0x80000000;
}

uint64_t SortKey(uint32_t sorting, const VisibleRenderer& visible, int queue) {
  // Keeping the exponent and one bit more leaves two steps for each doubling of the distance.
  constexpr uint32_t kCoarse = 0xFFC00000;
  // The order takes bits 48 to 63, the queue 32 to 47 and the distance 0 to 31. Order 0 becomes
  // 0x8000, which leaves room for negative orders before it.
  uint64_t key = 0;
  if (sorting & (SortBy::kSortingLayer | SortBy::kCanvasOrder | SortBy::kRendererPriority)) {
    key |= static_cast<uint64_t>(visible.sortingOrder - INT16_MIN) << 48;
  }
  if (sorting & SortBy::kRenderQueue) key |= static_cast<uint64_t>(std::clamp(queue, 0, 0xFFFF)) << 32;
  // Inverting the number puts the farthest first. This bit wins when kQuantizedFrontToBack is set
  // as well.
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
  m_candidates = candidates;
  m_items.clear();
  const int tagCount = std::ranges::find_if(desc.passTags, &PassTag::IsEmpty) - desc.passTags.begin();
  for (uint32_t index = 0; index < candidates.size(); ++index) {
    const VisibleRenderer& visible = candidates[index];
    const MaterialData& material = *visible.material;
    if (!(desc.layerMask & visible.layerBit) || !(desc.renderingLayerMask & visible.renderingLayerMask)) continue;
    const Shader* shader = material.shader.Get();
    if (!shader) continue;
    const int queue = material.queue.value_or(shader->Data().queue);
    if (queue < desc.queues.lowest || queue > desc.queues.highest) continue;
    if (!shader->Data().pipeline.empty() && shader->Data().pipeline != settings.pipelineTag) continue;

    for (int16_t tag = 0; tag < tagCount; ++tag) {
      const int pass = FindPass(shader->Data(), desc.passTags[tag], settings.maximumShaderLod);
      if (pass < 0) continue;
      m_items.push_back({SortKey(desc.sorting, visible, queue),
                         desc.sorting & SortBy::kStateChanges ? material.id.serial : 0, index, tag,
                         static_cast<int16_t>(pass)});
    }
  }
  // Unsorted items stay in the order of the candidates, and within one candidate in that of the
  // tags.
  if (desc.sorting == 0) return;
  std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
    if (a.key != b.key) return a.key < b.key;
    // Candidate and tag settle the remaining ties, so the result is repeatable although std::sort
    // is not stable.
    return std::tie(a.stateKey, a.candidate, a.tag) < std::tie(b.stateKey, b.candidate, b.tag);
  });
}

}  // namespace Host
