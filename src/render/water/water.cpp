/*
 * Turns a handful of averages and a seed into four waves, a colour table and a block of material
 * values, and gives these to the mesh renderer on the same object. Enabling and validating both go
 * through Rebuild, which redoes everything from the public fields. Waters with buoyancy also share
 * one slot and one height sampler: enabling takes the slot, updating drives the sampler, and
 * disabling shuts it down unless another water has taken the slot since.
 */
#include "render/water/water.h"

#include "core/pools/object_pool.h"
#include "host/gfx/mesh_renderer.h"
#include "host/scene/fields.h"
#include "host/system/random.h"
#include "render/water/gerstner_waves_jobs.h"

namespace Tessaroc::Rendering {
namespace {

constexpr int kLutWidth = 128;
// OnDisable clears the texture under the name that SetPropertyBlock stored it with, so both must
// use this constant.
constexpr Host::PropertyId kLutName = "_DiffuseByFresnelTex";

using BlockPool = Framework::MorvaPooler::Scripts::SObjectPool<Host::PropertyBlock>;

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

// The table, the waves and the block are left out because Rebuild derives them from these fields.
void Water::Describe(Host::Fields& fields) {
  fields("alphaByDepth", alphaByDepth)("diffuseByFresnel", diffuseByFresnel)("scatterGrad", scatterGrad);
  fields("avgWaveHeight", avgWaveHeight)("avgWaveLength", avgWaveLength)("direction", direction);
  fields("waveSpeed", waveSpeed)("wavePeak", wavePeak)("randomSeed", randomSeed)("buoyancy", buoyancy);
}

void Water::OnValidate() {
  // A disabled water must not take a texture or a block here, since OnDisable is what gives them
  // up.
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
  // The renderer keeps the values, and would otherwise sample the destroyed table.
  if (const auto renderer = Owner().GetComponent<Host::MeshRenderer>()) renderer->properties.SetTexture(kLutName, {});
  // The member is emptied as the block goes back, so that the next CreatePropertyBlock takes one
  // from the pool instead of writing to a block that someone else may hold.
  BlockPool::Release(std::exchange(m_propertyBlock, nullptr));
  Host::Ref<Water>& source = Global<SamplerSource>().water;
  // With two buoyant waters, disabling the one enabled first stops here and leaves the sampler
  // running for the other.
  if (!buoyancy || (source && source.Get() != this)) return;
  if (GerstnerWavesJobs::Initialized()) GerstnerWavesJobs::Cleanup();
  source = {};
}

// The order matters: SetPropertyBlock dereferences the table and the block, and reads the waves.
void Water::Rebuild() {
  GenerateLUT();
  SetupWaves();
  CreatePropertyBlock();
  SetPropertyBlock(*m_absorptionTex, m_waves, *m_propertyBlock);
}

void Water::GenerateLUT() {
  if (!m_absorptionTex) {
    m_absorptionTex = std::make_unique<Host::Texture>(Host::TextureSpec{.width = kLutWidth, .height = 2}, "Water Lut");
  }
  UpdateAbsorptionLUT(*m_absorptionTex);
}

void Water::UpdateAbsorptionLUT(Host::Texture& lut) const {
  std::array<Host::Color, 2 * kLutWidth> pixels;
  for (int i = 0; i < kLutWidth; ++i) {
    // Dividing by the width, not the width less one, makes the last sample 127/128, about 0.992,
    // so a key at 1 is approached but not reached.
    const float t = static_cast<float>(i) / kLutWidth;
    // The gradient's own alpha is dropped; the alpha channel carries alphaByDepth instead.
    pixels[i] = {Host::Vec3(diffuseByFresnel.Evaluate(t)), alphaByDepth.Evaluate(t)};
    pixels[kLutWidth + i] = {Host::Vec3(scatterGrad.Evaluate(t)), 1};
  }
  lut.SetPixels(pixels);
}

void Water::SetupWaves() {
  const std::any randomState = Host::Random::SaveState();
  Host::Random::Seed(static_cast<uint32_t>(randomSeed));
  for (int i = 0; i < Wave_Count; ++i) {
    const float amplitude = Host::Random::Range(0.8f, 1.2f);
    const float heading = Host::Random::Range(-90.f, 90.f);
    const float length = Host::Random::Range(0.6f, 1.4f);
    // Later waves are larger: the factors are 0.5, 0.75, 1 and 1.25. With an average height of
    // 0.01, the first amplitude lies between 0.004 and 0.006.
    const float size = std::clamp(i * 0.25f, 0.f, 1.f) + 0.5f;
    m_waves[i] = Wave(avgWaveHeight * size * amplitude, direction + heading, avgWaveLength * size * length,
                      Host::Vec2(0), false, wavePeak);
    // Wave i thus draws from seed randomSeed + i, whatever the earlier waves consumed.
    // Neighbouring seeds share draws: wave 1 of seed 0 has those of wave 0 of seed 1.
    Host::Random::Seed(static_cast<uint32_t>(randomSeed) + i + 1);
  }
  Host::Random::RestoreState(randomState);
  if (!buoyancy) return;
  // Validation can come while the sampler runs, so the old one is ended before it starts on the
  // new waves. The object's height is passed only here; moving the object needs another rebuild.
  if (GerstnerWavesJobs::Initialized()) GerstnerWavesJobs::Cleanup();
  GerstnerWavesJobs::Init(m_waves, waveSpeed, Owner().Position().y);
}

void Water::CreatePropertyBlock() {
  if (!m_propertyBlock) m_propertyBlock = BlockPool::Get();
}

void Water::SetPropertyBlock(const Host::Texture& absorptionTex, std::span<const Wave> waves,
                             Host::PropertyBlock& propertyBlock) const {
  const auto renderer = Owner().GetComponent<Host::MeshRenderer>();
  if (!renderer) throw InvalidOperationError("Water needs a mesh renderer on its object.");

  const size_t count = waves.size();
  // The first half holds shape, the second half origin and peak. With four waves, wave 1 fills
  // entries 1 and 5.
  std::vector<Host::Vec4> waveData(2 * count);
  float amplitudes = 0;
  for (size_t i = 0; i < count; ++i) {
    waveData[i] = {waves[i].amplitude, waves[i].direction, waves[i].wavelength, waves[i].onmiDir};
    waveData[count + i] = {waves[i].origin, waves[i].peak, 0};
    amplitudes += waves[i].amplitude;
  }
  propertyBlock.SetTexture(kLutName, absorptionTex);
  propertyBlock.SetVectorArray("_WaveData", waveData);
  propertyBlock.SetInteger("_WaveCount", Wave_Count);
  // This is the mean amplitude: 0.005, 0.0075, 0.01 and 0.0125 give 0.00875.
  propertyBlock.SetFloat("_MaxWaveHeight", amplitudes / static_cast<float>(count));
  propertyBlock.SetFloat("_WaveSpeed", waveSpeed);
  const Host::Vec3 forward = Host::FromEuler({0, direction, 0}) * Host::kForward;
  const Host::Vec3 across = glm::cross(forward, Host::kUp);
  propertyBlock.SetVector("_WaveDirection", {forward, 0});
  // Normalizing a zero vector would give values that are not numbers, so a vanishing cross product
  // becomes zero.
  propertyBlock.SetVector("_WaveBDirection",
                          {glm::length(across) > 0.00001f ? glm::normalize(across) : Host::Vec3(0), 0});
  renderer->properties = propertyBlock;
}

}  // namespace Tessaroc::Rendering
