#include "render/water/buoyant_object.h"

#include "host/scene/fields.h"
#include "render/water/gerstner_waves_jobs.h"

namespace Tessaroc::Rendering {

using Host::Vec3;

namespace {

float Share(float value) { return std::clamp(value, 0.f, 1.f); }

Vec3 UnitOrZero(Vec3 vector) { return glm::length(vector) > 0.00001f ? glm::normalize(vector) : Vec3(0); }

}  // namespace

void BuoyantObject::Describe(Host::Fields& fields) {
  fields("buoyantType", buoyantType)("buoyancyRegionOffset", buoyancyRegionOffset);
  fields("buoyancyPointOffset", buoyancyPointOffset)("buoyancyRegionScale", buoyancyRegionScale);
  fields("buoyancySensity", buoyancySensity)("enableRoll", enableRoll)("rollSensity", rollSensity);
  fields("enablePitch", enablePitch)("pitchSensity", pitchSensity);
}

void BuoyantObject::OnDisable() { GerstnerWavesJobs::RemoveSamplePoints(Id()); }

void BuoyantObject::OnUpdate() {
  const size_t count = buoyantType == BuoyantType::POINT ? 1 : 3;
  if (std::exchange(m_sampleCount, count) != count) GerstnerWavesJobs::RemoveSamplePoints(Id());

  const Vec3 centre = Owner().Position() + Offset();
  const Vec3 ahead = Owner().Forward() * (0.5f * buoyancyRegionScale.y);
  const Vec3 aside = Owner().Right() * (0.5f * buoyancyRegionScale.x);
  m_samplePoints = {count == 1 ? centre : centre + ahead, centre - ahead - aside, centre - ahead + aside};
  GerstnerWavesJobs::UpdateSamplePoints({m_samplePoints.data(), count}, Id());
}

void BuoyantObject::OnLateUpdate() {
  if (!GerstnerWavesJobs::GetData(Id(), {m_heights.data(), m_sampleCount}, {m_normals.data(), m_sampleCount})) return;
  if (enableRoll || enablePitch) Tilt();

  float sum = 0;
  for (size_t i = 0; i < m_sampleCount; ++i) sum += m_heights[i].y;
  Vec3 position = Owner().Position();
  position.y += (sum / m_sampleCount + Offset().y - position.y) * Share(buoyancySensity);
  Owner().SetPosition(position);
}

Vec3 BuoyantObject::GetWaveNormal() const {
  if (m_sampleCount == 1) return m_normals[0];
  const auto wavePoint = [this](int i) { return Vec3(m_samplePoints[i].x, m_heights[i].y, m_samplePoints[i].z); };
  return glm::cross(wavePoint(1) - wavePoint(0), wavePoint(2) - wavePoint(0));
}

void BuoyantObject::Tilt() {
  const Host::Quat rotation = Owner().Rotation();
  const float yaw = Host::ToEuler(rotation).y;
  Vec3 localNormal = UnitOrZero(glm::inverse(rotation) * GetWaveNormal());
  if (localNormal.y <= 0) localNormal = -localNormal;

  m_dstNormal = enableRoll ? glm::mix(m_dstNormal, rotation * localNormal, Share(rollSensity)) : Host::kUp;
  const Vec3 look = enablePitch ? rotation * glm::cross(localNormal, -Host::kRight) * Vec3(1, Share(pitchSensity), 1)
                                : Host::FromEuler({0, yaw, 0}) * Host::kForward;
  const Vec3 tilted = Host::ToEuler(Host::LookRotation(UnitOrZero(look), m_dstNormal));
  Owner().SetRotation(Host::FromEuler({tilted.x, yaw, tilted.z}));
}

}  // namespace Tessaroc::Rendering
