#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "host/gfx/culling.h"
#include "render/atlas/texture_atlas.h"

namespace Tessaroc::Rendering {

class SetupCommandBuffer;

/// Packs the visible probes into an atlas and publishes them, for a renderer of the game's that wants them. It needs a
/// current pipeline asset.
class ReflectionProbeManager {
 public:
  static ReflectionProbeManager& Instance() { return Global<ReflectionProbeManager>(); }

  ReflectionProbeManager();

  void ReInit(int atlasSize, int atlasSlice);
  /// Forgets every probe and destroys the atlas's texture.
  void Cleanup();

  /// While a camera is recorded. Returns the imported atlas. Probes with a texture get a slice as long as slices last.
  TextureHandle UpdateCachedProbes(RenderGraph& graph, std::span<const Host::VisibleProbe> probes);
  /// From a set-up pass. A probe without a slice gets a record that covers nothing.
  void UpdateGPUData(std::span<const Host::VisibleProbe> probes, SetupCommandBuffer& cmd);

 private:
  struct CachedProbe {
    int64_t lastUsed;
    int textureIndex;
  };

  std::unordered_map<int64_t, CachedProbe> m_Cache;
  std::optional<TextureArrayAtlas> m_atlas;
  std::vector<Host::Vec4> m_BoxMax;
  std::vector<Host::Vec4> m_BoxMin;
  std::vector<Host::Vec4> m_ProbePosition;
  std::vector<Host::Vec4> m_BoundingSphere;
  std::vector<float> m_TextureIndex;
};

}  // namespace Tessaroc::Rendering
