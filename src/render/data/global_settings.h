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

  /// Those that are registered with the host, if any.
  static Host::Ref<KeshRenderPipelineGlobalSettings> instance();
  static void UpdateGraphicsSettings(const Host::Ref<KeshRenderPipelineGlobalSettings>& newSettings);

  // A file numbers them, from "lightLayerName0" to "renderingTagName7".
  std::array<std::string, 8> lightLayerName;
  std::array<std::string, 8> decalLayerName;
  std::array<std::string, 8> renderingTagName;
  std::vector<std::string> cameraQualityTypeNames;
  Host::Ref<GraphicsQuality::DeviceLevelProfile> deviceLevelProfile;

  /// The lists below are built at their first use, and show a changed name only after this.
  void UpdateRenderingLayerNames();
  Names renderingLayerNames();
  Names prefixedRenderingLayerNames();
  Names lightLayerNames() { return renderingLayerNames().first(8); }
  Names decalLayerNames() { return renderingLayerNames().subspan(8, 8); }

  void Describe(Host::Fields& fields) override;

 private:
  std::vector<std::string> m_names;
  std::vector<std::string> m_prefixedNames;
};

}  // namespace Tessaroc::Rendering
