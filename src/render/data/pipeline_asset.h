#pragma once

#include <optional>
#include <span>
#include <vector>

#include "host/gfx/render_settings.h"
#include "render/data/pipeline_resources.h"
#include "render/data/renderer.h"

namespace Tessaroc::Rendering {

enum class AtlasResolution { _16 = 16, _32 = 32, _64 = 64, _128 = 128, _256 = 256, _512 = 512, _1024 = 1024 };
BOOST_DESCRIBE_ENUM(AtlasResolution, _16, _32, _64, _128, _256, _512, _1024)

/// Configures the pipeline, and owns its renderers and common materials.
class KeshRenderPipelineAsset final : public Host::PipelineAsset {
 public:
  /// How the cameras of one quality type are sized.
  struct CameraQualityTypeSetting {
    bool useDeviceBasedResolutionScale = false;
    float baselineRating = 0;          ///< Of the reference device.
    glm::ivec2 baselineResolution{0};  ///< What the reference device renders at.
    float minRating = 0;
    glm::ivec2 maxResolution{0};  ///< Only its area counts.
    float resolutionScale = 0;    ///< Applies when the device does not decide.

    void Describe(Host::Fields& fields);
  };

  // The host's current and default pipeline assets, which differ when a quality level has its own. Empty for another
  // kind of asset.
  static Host::Ref<KeshRenderPipelineAsset> Current();
  static Host::Ref<KeshRenderPipelineAsset> Default();
  /// The one whose resources serve every quality level: the default asset, or without one the current.
  static KeshRenderPipelineAsset& Shared() { return Default() ? *Default() : *Current(); }

  float shadowMaxDistance = 100;  ///< Stored only: each camera has its own.
  float shadowDepthBias = 1;
  float shadowNormalBias = 1;
  std::vector<Host::Ref<KeshScriptableRendererData>> rendererDataList;
  int DefaultRendererIndex = 0;
  Host::Ref<KeshRenderPipelineResources> renderPipelineResources;
  std::string defaultShaderName = "Kesharan RP/PBR";  ///< Stored only.
  int ShaderLod = 350;
  AtlasResolution ReflectionProbesAtlasResolution = AtlasResolution::_256;
  AtlasResolution DecalAtlasResolution = AtlasResolution::_128;
  bool UseConstantBatching = true;
  bool UseNativeRenderPass = false;  ///< On Vulkan and Metal.
  bool CullRenderPassByRendererList = true;
  bool CombineRenderPass = true;
  std::vector<CameraQualityTypeSetting> cameraQualityTypeSettings;
  CameraQualityTypeSetting defaultCameraQualityTypeSetting{.resolutionScale = 1};  ///< Stored only.

  /// Defined beside the pipeline.
  std::unique_ptr<Host::RenderPipeline> CreatePipeline() override;

  /// Disposes the renderers and the common materials, as the asset's end.
  ~KeshRenderPipelineAsset() override;

  void CreateRenderers();
  void DestroyRenderers();
  /// Disposes it, and leaves the slot empty.
  static void DestroyRenderer(std::unique_ptr<KeshScriptableRenderer>& renderer);

  /// For a missing one it warns and gives the default renderer, or null. A renderer whose data was invalidated is
  /// replaced first.
  KeshScriptableRenderer* GetRenderer(int index);
  KeshScriptableRenderer* GetDefaultRenderer() { return GetRenderer(DefaultRendererIndex); }
  Host::Ref<KeshScriptableRendererData> TryGetRendererData(int index) const;

  /// -1 and then every index.
  std::vector<int> rendererIndexList() const;
  /// -1 means the default index; anything lower throws.
  bool ValidateRendererData(int index) const;
  /// With `partial`, whether all entries are there; without, whether any is.
  bool ValidateRendererDataList(bool partial = false) const;

  /// Empty ones when the asset names no resources.
  const KeshRenderPipelineResources& Resources() const;
  const PipelineCommonMaterials& CommonMaterials();

  /// The size itself for a quality type that does not exist. Defined beside the pipeline, which scales it.
  glm::ivec2 GetRenderSize(int qualityTypeIndex, float deviceRating, int width, int height) const;

  // Those of the global settings, which must be registered.
  std::span<const std::string> renderingLayerMaskNames() const;
  std::span<const std::string> prefixedRenderingLayerMaskNames() const;
  std::span<const std::string> lightLayerNames() const;
  std::span<const std::string> decalLayerNames() const;

  void Describe(Host::Fields& fields) override;
  void OnValidate() override { DestroyRenderers(); }

 private:
  std::optional<PipelineCommonMaterials> m_commonMaterials;
  std::vector<std::unique_ptr<KeshScriptableRenderer>> m_renderers;
};

}  // namespace Tessaroc::Rendering
