#include "render/water/water.h"

#include "host/gfx/mesh_renderer.h"
#include "host/scene/fields.h"
#include "host/system/random.h"
#include "render/water/gerstner_waves_jobs.h"

namespace Tessaroc::Rendering {
namespace {

constexpr int kLutWidth = 128;
constexpr Host::PropertyId kLutName = "_DiffuseByFresnelTex";

struct SamplerSource {
  Host::Ref<Water> water;
};

}  // namespace

Host::Ref<Water> Water::BuoyancyInstance() { return Global<SamplerSource>().water; }

Host::Gradient Water::DefaultAbsorptionGrad() { return {{{0, {0, 0.3f, 0.34f}}, {1, {0, 0, 0}}}, {}}; }

Host::Gradient Water::DefaultScatterGrad() {
  return {{{0, {0, 0, 0}}, {0.15f, {0.08f, 0.41f, 0.34f}}, {0.42f, {0.13f, 0.55f, 0.45f}}, {1, {0.21f, 0.62f, 0.6f}}},
          {{0, 1}}};
}

void Water::Describe(Host::Fields& fields) {
  fields("alphaByDepth", alphaByDepth)("diffuseByFresnel", diffuseByFresnel)("scatterGrad", scatterGrad);
  fields("avgWaveHeight", avgWaveHeight)("avgWaveLength", avgWaveLength)("direction", direction);
  fields("waveSpeed", waveSpeed)("wavePeak", wavePeak)("randomSeed", randomSeed)("buoyancy", buoyancy);
}

void Water::OnValidate() {
  if (IsActiveAndEnabled()) Rebuild();
}

void Water::OnEnable() {
  if (buoyancy) Global<SamplerSource>().water = this;
  Rebuild();
}

void Water::OnUpdate() {
  if (buoyancy) GerstnerWavesJobs::UpdateHeights();
}

void Water::OnDisable() {
  m_absorptionTex.reset();
  if (const auto renderer = Owner().GetComponent<Host::MeshRenderer>()) renderer->properties.SetTexture(kLutName, {});
  Host::Ref<Water>& source = Global<SamplerSource>().water;
  if (!buoyancy || (source && source.Get() != this)) return;
  GerstnerWavesJobs::Cleanup();
  source = {};
}

void Water::Rebuild() {
  GenerateLUT();
  SetupWaves();
  SetPropertyBlock();
}

void Water::GenerateLUT() {
  if (!m_absorptionTex) {
    m_absorptionTex = std::make_unique<Host::Texture>(Host::TextureSpec{.width = kLutWidth, .height = 2}, "Water Lut");
  }
  std::array<Host::Color, 2 * kLutWidth> pixels;
  for (int i = 0; i < kLutWidth; ++i) {
    const float t = static_cast<float>(i) / kLutWidth;
    pixels[i] = {Host::Vec3(diffuseByFresnel.Evaluate(t)), alphaByDepth.Evaluate(t)};
    pixels[kLutWidth + i] = {Host::Vec3(scatterGrad.Evaluate(t)), 1};
  }
  m_absorptionTex->SetPixels(pixels);
}

void Water::SetupWaves() {
  const std::any randomState = Host::Random::SaveState();
  for (int i = 0; i < Wave_Count; ++i) {
    Host::Random::Seed(static_cast<uint32_t>(randomSeed) + i);
    const float size = 0.5f + 0.25f * i;
    const float amplitude = avgWaveHeight * size * Host::Random::Range(0.8f, 1.2f);
    const float heading = direction + Host::Random::Range(-90.f, 90.f);
    const float length = avgWaveLength * size * Host::Random::Range(0.6f, 1.4f);
    m_waves[i] = Wave(amplitude, heading, length, Host::Vec2(0), false, wavePeak);
  }
  Host::Random::RestoreState(randomState);
  if (buoyancy) GerstnerWavesJobs::Init(m_waves, waveSpeed, Owner().Position().y);
}

void Water::SetPropertyBlock() const {
  const auto renderer = Owner().GetComponent<Host::MeshRenderer>();
  if (!renderer) throw InvalidOperationError("Water needs a mesh renderer on its object.");

  std::array<Host::Vec4, 2 * Wave_Count> waveData;
  float amplitudes = 0;
  for (int i = 0; i < Wave_Count; ++i) {
    const Wave& wave = m_waves[i];
    waveData[i] = {wave.amplitude, wave.direction, wave.wavelength, wave.onmiDir};
    waveData[Wave_Count + i] = {wave.origin, wave.peak, 0};
    amplitudes += wave.amplitude;
  }
  const Host::Vec3 forward = Host::FromEuler({0, direction, 0}) * Host::kForward;
  Host::PropertyBlock& block = renderer->properties;
  block.SetTexture(kLutName, *m_absorptionTex);
  block.SetVectorArray("_WaveData", waveData);
  block.SetInteger("_WaveCount", Wave_Count);
  block.SetFloat("_MaxWaveHeight", amplitudes / Wave_Count);
  block.SetFloat("_WaveSpeed", waveSpeed);
  block.SetVector("_WaveDirection", {forward, 0});
  block.SetVector("_WaveBDirection", {glm::cross(forward, Host::kUp), 0});
}

}  // namespace Tessaroc::Rendering
