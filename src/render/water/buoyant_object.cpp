/*
 * Moves an object towards the water's surface by sampling the waves at one point or at three.
 * OnUpdate hands the points to GerstnerWavesJobs, and OnLateUpdate reads the results back, tilts
 * the object and then moves it in height. The sample count links the two: it must equal the count
 * registered under this object's id, or the sampler throws.
 */
#include "render/water/buoyant_object.h"

#include "host/scene/fields.h"
#include "render/water/gerstner_waves_jobs.h"

namespace Tessaroc::Rendering {

using Host::Vec3;

namespace {

float Share(float value) { return std::clamp(value, 0.f, 1.f); }

// Normalising a vector of no length would give NaN, which would then spread into the rotation.
Vec3 UnitOrZero(Vec3 vector) { return glm::length(vector) > 0.00001f ? glm::normalize(vector) : Vec3(0); }

}  // namespace

void BuoyantObject::Describe(Host::Fields& fields) {
  fields("buoyantType", buoyantType)("buoyancyRegionOffset", buoyancyRegionOffset);
  fields("buoyancyPointOffset", buoyancyPointOffset)("buoyancyRegionScale", buoyancyRegionScale);
  fields("buoyancySensity", buoyancySensity)("enableRoll", enableRoll)("rollSensity", rollSensity);
  fields("enablePitch", enablePitch)("pitchSensity", pitchSensity);
}

void BuoyantObject::SetUpData() {
  m_sampleCount = buoyantType == BuoyantType::POINT ? 1 : 3;
  m_heights = m_normals = m_wavePoints = m_samplePoints = {};
  // A registration is fixed to its number of points, so it has to go before a different number is
  // sent.
  GerstnerWavesJobs::RemoveSamplePoints(Id());
}

void BuoyantObject::CheckBuoyantTypeState() {
  if (m_sampleCount != (buoyantType == BuoyantType::POINT ? 1u : 3u)) SetUpData();
}

void BuoyantObject::RefreshWavePoints() {
  for (size_t i = 0; i < m_sampleCount; ++i) {
    // The sideways displacements in x and z are ignored here; only the height is taken from the
    // result.
    m_wavePoints[i] = {m_samplePoints[i].x, m_heights[i].y + Offset().y, m_samplePoints[i].z};
  }
}

Vec3 BuoyantObject::GetWaveNormal() const {
  if (buoyantType == BuoyantType::POINT) return m_normals[0];
  // Point 0 lies ahead, 1 behind to the left and 2 behind to the right, so on flat water this
  // points down. Tilt turns it up again.
  return glm::cross(m_wavePoints[1] - m_wavePoints[0], m_wavePoints[2] - m_wavePoints[0]);
}

void BuoyantObject::OnEnable() { SetUpData(); }

void BuoyantObject::OnDisable() { GerstnerWavesJobs::RemoveSamplePoints(Id()); }

void BuoyantObject::OnUpdate() {
  CheckBuoyantTypeState();
  const Vec3 position = Owner().Position();
  if (m_sampleCount == 1) {
    m_samplePoints[0] = position + buoyancyPointOffset;
  } else {
    const Vec3 ahead = Owner().Forward() * (0.5f * buoyancyRegionScale.y);
    const Vec3 aside = Owner().Right() * (0.5f * buoyancyRegionScale.x);
    m_samplePoints = {position + ahead + buoyancyRegionOffset, position - ahead - aside + buoyancyRegionOffset,
                      position - ahead + aside + buoyancyRegionOffset};
  }
  GerstnerWavesJobs::UpdateSamplePoints({m_samplePoints.data(), m_sampleCount}, Id());
}

void BuoyantObject::OnLateUpdate() {
  // Until results exist the object stays where it is, which covers the first frames after
  // registering.
  if (!GerstnerWavesJobs::GetData(Id(), {m_heights.data(), m_sampleCount}, {m_normals.data(), m_sampleCount})) return;
  RefreshWavePoints();
  if (enableRoll || enablePitch) Tilt();

  float sum = 0;
  for (size_t i = 0; i < m_sampleCount; ++i) sum += m_heights[i].y;
  Vec3 position = Owner().Position();
  // With heights 1, 2 and 3, an offset of 0.5 and the object at 0, the target is 2.5, and a share
  // of 0.1 lifts it by 0.25.
  position.y += (sum / static_cast<float>(m_sampleCount) + Offset().y - position.y) * Share(buoyancySensity);
  Owner().SetPosition(position);
}

void BuoyantObject::Tilt() {
  const Host::Quat rotation = Owner().Rotation();
  const float yaw = Host::ToEuler(rotation).y;
  Vec3 localNormal = UnitOrZero(glm::inverse(rotation) * GetWaveNormal());
  if (localNormal.y <= 0) localNormal = -localNormal;

  const Vec3 previous = m_dstNormal;
  m_dstNormal = Host::kUp;
  if (enableRoll) {
    // Roll eases from the last frame's normal, so m_dstNormal carries over between frames.
    m_dstNormal = previous + (UnitOrZero(rotation * UnitOrZero(localNormal)) - previous) * Share(rollSensity);
  }
  // For an upright normal the cross product is plain forward. The pitch share scales only the
  // world y of that direction, so 0 keeps it level.
  const Vec3 look = enablePitch ? rotation * glm::cross(localNormal, -Host::kRight) * Vec3(1, Share(pitchSensity), 1)
                                : Host::FromEuler({0, yaw, 0}) * Host::kForward;
  const Vec3 tilted = Host::ToEuler(Host::LookRotation(UnitOrZero(look), m_dstNormal));
  // The yaw read at the start is put back, since the look rotation may have changed it.
  Owner().SetRotation(Host::FromEuler({tilted.x, yaw, tilted.z}));
}

}  // namespace Tessaroc::Rendering
