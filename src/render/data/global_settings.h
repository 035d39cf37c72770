#pragma once

#include <array>
#include <span>

#include "render/data/device_quality.h"

namespace Tessaroc::Rendering {

/// What holds for every pipeline asset. Rendering layers 0 to 7 are light layers, 8 to 15 decal layers and 16 to 23
/// tags.
class KeshRenderPipelineGlobalSettings final : public Host::DataAsset {
 public:
  using Names = std::span<const std::string>;

  static constexpr std::string_view defaultAssetName = "Render Pipeline Global Settings";

  /// Those that are registered with the host, if any. Found ones are remembered until UpdateGraphicsSettings; a miss
  /// asks the host again next time. Main thread only.
  static Host::Ref<KeshRenderPipelineGlobalSettings> instance();
  /// Registers newSettings with the host (or none), unless they are the ones remembered already.
  static void UpdateGraphicsSettings(const Host::Ref<KeshRenderPipelineGlobalSettings>& newSettings);

  // A file numbers them, from "lightLayerName0" to "renderingTagName7".
  std::array<std::string, 8> lightLayerName;
  std::array<std::string, 8> decalLayerName;
  std::array<std::string, 8> renderingTagName;
  std::vector<std::string> cameraQualityTypeNames;
  Host::Ref<GraphicsQuality::DeviceLevelProfile> deviceLevelProfile;

  /// The 32 names below are built at their first use, and show a changed name only after this.
  void UpdateRenderingLayerNames();
  Names renderingLayerNames();
  Names renderingLayerMaskNames() { return renderingLayerNames(); }
  Names prefixedRenderingLayerNames();
  Names prefixedRenderingLayerMaskNames() { return prefixedRenderingLayerNames(); }
  /// One list each, refilled from the rendering layer names at every call.
  Names lightLayerNames();
  Names decalLayerNames();

  void Describe(Host::Fields& fields) override;

 private:
  static Host::Ref<KeshRenderPipelineGlobalSettings>& cachedInstance();

  std::vector<std::string> m_RenderingLayerNames;
  std::vector<std::string> m_PrefixedRenderingLayerNames;
  std::vector<std::string> m_LightLayerNames;
  std::vector<std::string> m_DecalLayerNames;
};

}  // namespace Tessaroc::Rendering
