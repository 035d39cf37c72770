#pragma once

#include "host/gfx/curve.h"
#include "host/gfx/gradient.h"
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
  void OnValidate() override;

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  void Rebuild();
  void GenerateLUT();
  void SetupWaves();
  void SetPropertyBlock() const;

  std::unique_ptr<Host::Texture> m_absorptionTex;
  std::array<Wave, Wave_Count> m_waves;
};

}  // namespace Tessaroc::Rendering
