#pragma once

#include "host/gfx/curve.h"
#include "host/gfx/gradient.h"
#include "host/gfx/property_block.h"
#include "host/gfx/texture.h"
#include "host/scene/component.h"
#include "render/water/wave.h"

namespace Tessaroc::Rendering {

/// Hands waves and colours to the mesh renderer on its object. Changed fields take effect when it is next enabled or
/// validated.
class Water final : public Host::Component {
 public:
  static constexpr int Wave_Count = 4;

  /// The water that objects float on: the last one enabled with buoyancy.
  static Host::Ref<Water> BuoyancyInstance();

  static Host::Curve DefaultAlphaByDepth() { return Host::Curve::Linear(); }
  static Host::Gradient DefaultAbsorptionGrad();
  static Host::Gradient DefaultScatterGrad();

  Host::Curve alphaByDepth = DefaultAlphaByDepth();
  Host::Gradient diffuseByFresnel = DefaultAbsorptionGrad();
  Host::Gradient scatterGrad = DefaultScatterGrad();
  float avgWaveHeight = 0.01f;
  float avgWaveLength = 1;
  float direction = 0;
  float waveSpeed = 1;
  float wavePeak = 1;
  int randomSeed = 0;
  bool buoyancy = false;

  std::span<const Wave> Waves() const { return m_waves; }

  void Describe(Host::Fields& fields) override;
  /// Rebuilds the table, the waves and the material's values, while enabled.
  void OnValidate() override;

  /// Makes the table if there is none, and fills it.
  void GenerateLUT();
  /// Fills a table of 128 x 2: absorption by depth in the first row, scattering in the second.
  void UpdateAbsorptionLUT(Host::Texture& lut) const;
  /// Draws the waves from the seed, leaving the shared random numbers as they were; with buoyancy, starts the sampler
  /// on them.
  void SetupWaves();
  /// Takes a block from the shared pool, unless it holds one.
  void CreatePropertyBlock();
  /// Writes the material's values into the block, and hands that to the mesh renderer on this object. Throws
  /// InvalidOperationError without one.
  void SetPropertyBlock(const Host::Texture& absorptionTex, std::span<const Wave> waves,
                        Host::PropertyBlock& propertyBlock) const;

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  void Rebuild();

  std::unique_ptr<Host::Texture> m_absorptionTex;
  std::shared_ptr<Host::PropertyBlock> m_propertyBlock;
  std::array<Wave, Wave_Count> m_waves;
};

}  // namespace Tessaroc::Rendering
