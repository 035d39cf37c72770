#pragma once

#include <array>

#include "host/gfx/culling.h"

namespace Host {

/// Bits, in falling order of their weight. The three orders are all MeshRenderer::sortingOrder.
namespace SortBy {
inline constexpr uint32_t kSortingLayer = 1;
inline constexpr uint32_t kCanvasOrder = 32;
inline constexpr uint32_t kRendererPriority = 64;
inline constexpr uint32_t kRenderQueue = 2;
inline constexpr uint32_t kBackToFront = 4;
inline constexpr uint32_t kQuantizedFrontToBack = 8;
inline constexpr uint32_t kStateChanges = 16;
}  // namespace SortBy

/// Bits. The host has no baked lighting, so only kLightData has an effect: it adds "morva_LightData".
namespace PerObject {
inline constexpr uint32_t kLightProbe = 1;
inline constexpr uint32_t kReflectionProbes = 2;
inline constexpr uint32_t kLightProbeProxyVolume = 4;
inline constexpr uint32_t kLightmaps = 8;
inline constexpr uint32_t kLightData = 16;
inline constexpr uint32_t kMotionVectors = 32;
inline constexpr uint32_t kLightIndices = 64;
inline constexpr uint32_t kReflectionProbeData = 128;
inline constexpr uint32_t kOcclusionProbe = 256;
inline constexpr uint32_t kOcclusionProbeProxyVolume = 512;
inline constexpr uint32_t kShadowMask = 1024;
}  // namespace PerObject

/// Both ends included.
struct QueueRange {
  int lowest = 0;
  int highest = 5000;
};

/// A renderer is drawn once for each tag that a pass of its shader has, in this order. An empty tag ends them.
using PassTags = std::array<PassTag, 8>;

struct RendererListDesc {
  const CullingResults* culling = nullptr;
  PassTags passTags{};
  QueueRange queues;
  uint32_t sorting = 0;
  uint32_t perObjectData = 0;
  uint32_t layerMask = UINT32_MAX;
  uint32_t renderingLayerMask = UINT32_MAX;
  RasterOverride stateOverride;
  Ref<Material> overrideMaterial;
  int overridePass = 0;  ///< -1 draws all its passes.
};

/// Renderers in drawing order. The render context owns it and empties it at the next submit.
class RendererList {
 public:
  struct Item {
    uint64_t key;
    uint32_t stateKey;
    uint32_t candidate;
    int16_t tag;
    int16_t pass;
  };

  /// Filters and sorts. The candidates must stay for as long as the list is drawn.
  void Build(const RendererListDesc& desc, std::span<const VisibleRenderer> candidates);
  void Clear() { m_items.clear(); }

  bool IsEmpty() const { return m_items.empty(); }
  std::span<const Item> Items() const { return m_items; }
  const VisibleRenderer& RendererOf(const Item& item) const { return m_candidates[item.candidate]; }
  const RendererListDesc& Desc() const { return m_desc; }

 private:
  RendererListDesc m_desc;
  std::span<const VisibleRenderer> m_candidates;
  std::vector<Item> m_items;
};

}  // namespace Host
