#pragma once

#include <array>
#include <memory>
#include <span>

#include "host/gfx/geometry.h"
#include "host/gfx/light.h"
#include "host/gfx/texture.h"
#include "render/data/shadow_settings.h"

namespace Tessaroc::Rendering {

BOOST_DEFINE_ENUM_CLASS(StaticShadowUpdateMode, OnEnable, OnDemand, OnBaked, EveryFrame)

/// Bits.
enum class LightLayerEnum : uint32_t {
  Nothing = 0,
  LightLayerDefault = 1,
  LightLayer1 = 2,
  LightLayer2 = 4,
  LightLayer3 = 8,
  LightLayer4 = 16,
  LightLayer5 = 32,
  LightLayer6 = 64,
  LightLayer7 = 128,
  Everything = 255,
};

/// Marks a volume for a light to fit its shadow map to.
class ShadowBoundMarker final : public Host::Component {
 public:
  enum class BoundType { Box, Sphere };
  BOOST_DESCRIBE_NESTED_ENUM(BoundType, Box, Sphere)

  struct Volume {
    Host::Bounds bounds;
    Host::Quat rotation = Host::kNoRotation;
    BoundType type = BoundType::Box;
  };

  BoundType type = BoundType::Box;
  Host::Color boundColor{1, 0, 0, 1};  ///< For editing tools.

  /// The object's unit cube; for a sphere, the cube inside a sphere as wide as the object.
  Volume GetBounds() const;

  void Describe(Host::Fields& fields) override;
};

/// What the pipeline knows about the light on the same object, and the light's static shadow map.
class KeshAdditionalLightData final : public Host::Component {
 public:
  template <class T>
  using PerCascade = std::array<T, ShadowUtil::k_StaticShadowmapMaxCascades>;

  struct StaticShadowmap {
    Host::Texture& map;
    bool needsUpdate;
  };

  bool usePipelineSettings = true;  ///< The biases come from the pipeline asset, not from the light.
  ShadowProjection shadowProjection = ShadowProjection::StableFit;
  float fitBoundOffset = 0;
  Host::Ref<ShadowBoundMarker> customShadowBounds;
  bool StaticShadowEnabled = false;
  Rendering::StaticShadowUpdateMode StaticShadowUpdateMode = StaticShadowUpdateMode::OnEnable;
  ShadowProjection StaticShadowProjection = ShadowProjection::StableFit;
  PerCascade<float> StaticFitBoundOffsets{};
  PerCascade<Host::Ref<ShadowBoundMarker>> StaticCustomShadowBounds;
  bool AutoRotateShadowMap = true;
  bool AutoRotateStaticShadowMap = true;
  LightLayerEnum lightLayerMask = LightLayerEnum::LightLayerDefault;
  // These two are kept for the game.
  bool customShadowLayers = false;
  LightLayerEnum shadowLayerMask = LightLayerEnum::LightLayerDefault;
  float CorrectRange = 10000;  ///< Caps a range above 50.

  /// Makes the map, or makes it again at another size, which invalidates every slice.
  StaticShadowmap RequireStaticShadowmap(int resolution, int slices);
  void ReleaseStaticShadowmap() { m_staticShadowmap.reset(); }

  // A baked map is never invalidated or drawn. A slice outside 0 to 3 throws ArgumentOutOfRangeError.
  void RequestStaticShadowmapUpdate();
  void RequestStaticShadowmapUpdate(int slice);
  bool IsStaticShadowmapSliceNeedUpdate(int slice) const;
  void MarkStaticShadowmapSliceUpdated(int slice);

  /// Keeps how the map was last drawn. The distance is squared.
  void CacheStaticShadowmapPassData(std::span<const ShadowUtil::ShadowSliceData> cascadeSlices, float shadowDistance,
                                    int cascadesCount);
  const PerCascade<ShadowUtil::ShadowSliceData>& CachedCascadeSlices() const { return m_cachedCascadeSlices; }
  float CachedShadowDistance() const { return m_cachedShadowDistance; }
  int CachedCascadesCount() const { return m_cachedCascadesCount; }

  void Describe(Host::Fields& fields) override;

 private:
  void OnEnable() override;
  void OnValidate() override { OnEnable(); }
  void OnDestroy() override { ReleaseStaticShadowmap(); }

  std::unique_ptr<Host::Texture> m_staticShadowmap;
  PerCascade<bool> m_statiShadowmapUpdateds{};
  PerCascade<ShadowUtil::ShadowSliceData> m_cachedCascadeSlices;
  float m_cachedShadowDistance = 0;
  int m_cachedCascadesCount = 0;
};

namespace LightExtensions {
/// Adds the component when the light has none.
KeshAdditionalLightData& GetKeshAdditionalLightData(Host::Light& light);
}  // namespace LightExtensions

}  // namespace Tessaroc::Rendering
