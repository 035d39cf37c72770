#pragma once

#include <vector>

#include "host/gfx/property_id.h"
#include "render/data/environment_records.h"

namespace Tessaroc::Rendering {

class RenderGraph;
class SetupCommandBuffer;

namespace CommonLightEnvironment {

/// Records the pass that publishes the main light. It switches `pipelineKeyword` on, unless that is empty, and the
/// additional lights and decals off.
void SetupMainLightProperties(RenderGraph& graph, const std::optional<VisibleLightInfo>& mainLight,
                              MixedLightingMode mixedLightingMode, Host::Keyword pipelineKeyword);

/// Those that the shaders have room for.
std::span<const VisibleLightInfo> WithinLimit(std::span<const VisibleLightInfo> additionalLights);

int CountOf(Host::LightType type, std::span<const VisibleLightInfo> lights);

}  // namespace CommonLightEnvironment

/// The additional lights as shader arrays, which always have LightUtil::MaxVisibleAdditionalLights entries.
class AdditionalLightArrays {
 public:
  AdditionalLightArrays();

  /// Entries beyond the lights keep what they held.
  void Pack(std::span<const VisibleLightInfo> lights);
  void Publish(SetupCommandBuffer& cmd) const;

 private:
  std::vector<Host::Vec4> m_positions;
  std::vector<Host::Vec4> m_colors;
  std::vector<Host::Vec4> m_attenuations;
  std::vector<Host::Vec4> m_directions;
  std::vector<Host::Vec4> m_occlusionProbeChannels;
  std::vector<float> m_layerMasks;
};

}  // namespace Tessaroc::Rendering
