#pragma once

#include "host/gfx/property_id.h"
#include "render/shadows/shadow_util.h"

// What the three shadow passes have in common.
namespace Tessaroc::Rendering {

class SetupCommandBuffer;

/// An array of shadow slices, and how they are drawn.
struct ShadowmapTarget {
  TextureHandle map;
  int resolution = 0;
  Host::ShadowCasters casters = Host::ShadowCasters::All;
  bool softShadows = false;
};

/// Clears one slice and draws the light's casters into it.
void AddShadowSlicePass(std::string_view name, RenderGraph& graph, const Host::CullingResults& culling,
                        const VisibleLightInfo& light, const ShadowmapTarget& target, int slice,
                        const ShadowUtil::ShadowSliceData& sliceData);

/// The globals through which shaders sample one map.
struct ShadowmapNames {
  Host::PropertyId texture;
  Host::PropertyId offset0;
  Host::PropertyId offset1;
  Host::PropertyId size;

  void Publish(SetupCommandBuffer& cmd, const ShadowmapTarget& target) const;
};

}  // namespace Tessaroc::Rendering
