/*
 * Evaluates a sum of Gerstner waves at registered points on worker threads and keeps the results
 * for their owners. Points are written by UpdateSamplePoints, UpdateHeights schedules a job over
 * them, and GetData waits for it and copies the owner's stretch out. The job holds spans into the
 * Sampler's vectors, so functions that touch those first go through IdleSampler. An owner's
 * results count only if its points had been written before the job started.
 */
#include "render/water/gerstner_waves_jobs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "base/global.h"
#include "host/jobs/jobs.h"
#include "host/system/frame_time.h"

namespace Tessaroc::Rendering::GerstnerWavesJobs {

using Host::Vec2;
using Host::Vec3;

namespace {

constexpr int kCapacity = kMaxPoints + 1;
constexpr int kBatch = 32;

struct Surface {
  Vec3 displacement{0};
  Vec3 normal{0};
};

// The constants are rounded as the shaders round them.
Surface Evaluate(std::span<const Wave> waves, Vec2 at, float time) {
  // The height is an average over all waves, including skipped ones: two waves of amplitude 1 at
  // their crests add 0.5 each.
  const auto count = static_cast<float>(waves.size());
  Surface sum;
  for (const Wave& wave : waves) {
    const double angle = wave.direction * 0.0174533f;
    // With onmiDir at 0 the wave runs along its direction, given in degrees; at 1 it runs outward
    // from its origin.
    const Vec2 heading =
        (1 - wave.onmiDir) * Vec2(std::sin(angle), std::cos(angle)) + wave.onmiDir * (at - wave.origin);
    const float height = wave.amplitude;
    // Each of these would lead to a division by zero or a root of a negative number below. The
    // heading is zero right at the origin of an outward wave.
    if (height == 0 || wave.wavelength <= 0 || glm::dot(heading, heading) == 0) continue;

    const Vec2 d = glm::normalize(heading);
    const float k = 6.28318f / wave.wavelength;
    // The speed follows from the length by the deep-water relation, frequency = sqrt(g * k), so
    // longer waves travel faster.
    const double phase = k * glm::dot(d, at - wave.onmiDir * wave.origin) - std::sqrt(9.8f * k) * time;
    const auto sine = static_cast<float>(std::sin(phase));
    const Vec2 swing = d * static_cast<float>(std::cos(phase));
    // The amplitude cancels out when this is multiplied by the height below: the sideways swing is
    // at most peak / (k * count).
    const float q = wave.peak / (k * height * count);
    sum.displacement += height * Vec3(q * swing.x, sine / count, q * swing.y);
    // The sum is not of unit length; Execute normalises it.
    sum.normal += height / count * Vec3(-k * height * swing.x, 1 - k * height * q * sine, -k * height * swing.y);
  }
  return sum;
}

struct Owner {
  int start;
  size_t count;
  bool hasPoints = false;
  bool hasResults = false;

  // Copying a different length would run into a neighbouring owner's stretch.
  void CheckSize(size_t size) const {
    if (size != count) throw ArgumentError("the array is not as long as the owner's registered points");
  }
};

struct Sampler {
  // A running job still reads and writes the vectors, so it must end before they are destroyed.
  ~Sampler() { handle.Complete(); }

  std::optional<int> FindRoom(int count) const {
    // positionCount is a high-water mark that removals never lower. While there is room the points
    // go at the end; with 4094 used, 3 more do not fit, and a gap left by removed owners is
    // searched for instead.
    if (positionCount + count <= kMaxPoints) return positionCount;
    std::array<bool, kMaxPoints> held{};
    for (const auto& [guid, owner] : registry) std::fill_n(held.begin() + owner.start, owner.count, true);
    const auto stretch = std::search_n(held.begin(), held.end(), count, false);
    return stretch == held.end() ? std::nullopt : std::optional<int>(stretch - held.begin());
  }

  bool initialized = false;
  bool processing = false;
  std::vector<Wave> waveData;
  std::vector<Vec3> positions;
  std::vector<Vec3> wavePos;
  std::vector<Vec3> waveNormal;
  int positionCount = 0;
  float waveSpeed = 0;
  float baseY = 0;
  Host::Jobs::Handle handle;
  std::unordered_map<int64_t, Owner> registry;
};

Sampler& IdleSampler() {
  CompleteJobs();
  return Global<Sampler>();
}

}  // namespace

void HeightJob::Execute(int i) const {
  if (i < OffsetLength.x || i >= OffsetLength.y - OffsetLength.x) return;
  // Waves also move the water sideways: look for the place whose water ends up at the point.
  const Vec2 point(Position[i].x, Position[i].z);
  Surface surface;
  // The first round looks at the point itself, and later ones step back by the displacement found.
  // If the water at 10 has moved by 0.4, the next look is at 9.6.
  for (int round = 0; round < 3; ++round) {
    surface = Evaluate(WaveData, point - Vec2(surface.displacement.x, surface.displacement.z), Time);
  }
  OutPosition[i] = surface.displacement + Vec3(0, BaseY, 0);
  // Without any wave the normal has no length, so the water counts as flat.
  OutNormal[i] = glm::dot(surface.normal, surface.normal) > 0 ? glm::normalize(surface.normal) : Host::kUp;
}

bool Initialized() { return Global<Sampler>().initialized; }

void Init(std::span<const Wave> waves, float waveSpeed, float baseY) {
  Sampler& sampler = IdleSampler();
  sampler.waveData.assign(waves.begin(), waves.end());
  sampler.positions = sampler.wavePos = sampler.waveNormal = std::vector(kCapacity, Vec3(0));
  sampler.waveSpeed = waveSpeed;
  sampler.baseY = baseY;
  sampler.initialized = true;
  // The positions were just zeroed, so owners keep their stretch but must write their points again
  // before results count.
  for (auto& [guid, owner] : sampler.registry) owner.hasPoints = owner.hasResults = false;
}

void Cleanup() {
  Sampler& sampler = IdleSampler();
  sampler.waveData.clear();
  for (auto* array : {&sampler.positions, &sampler.wavePos, &sampler.waveNormal}) *array = std::vector<Vec3>();
  sampler.initialized = false;
}

bool UpdateSamplePoints(std::span<const Vec3> samplePoints, int64_t guid) {
  Sampler& sampler = IdleSampler();
  if (!sampler.initialized) return false;
  if (const auto known = sampler.registry.find(guid); known != sampler.registry.end()) {
    Owner& owner = known->second;
    owner.CheckSize(samplePoints.size());
    std::ranges::copy(samplePoints, sampler.positions.begin() + owner.start);
    owner.hasPoints = true;
    return true;
  }
  const int count = static_cast<int>(samplePoints.size());
  if (const std::optional<int> start = sampler.FindRoom(count)) {
    // These points are not stored; the owner sends them again with its next call. Without room
    // nothing is registered, and that call tries again.
    sampler.registry.emplace(guid, Owner{*start, samplePoints.size()});
    sampler.positionCount = std::max(sampler.positionCount, *start + count);
  }
  return false;
}

void RemoveSamplePoints(int64_t guid) { IdleSampler().registry.erase(guid); }

bool GetData(int64_t guid, std::span<Vec3> outPos, std::span<Vec3> outNorm) {
  const Sampler& sampler = IdleSampler();
  const auto known = sampler.registry.find(guid);
  if (!sampler.initialized || known == sampler.registry.end() || !known->second.hasResults) return false;
  const Owner& owner = known->second;
  owner.CheckSize(outPos.size());
  if (!outNorm.empty()) owner.CheckSize(outNorm.size());
  std::copy_n(sampler.wavePos.begin() + owner.start, outPos.size(), outPos.begin());
  std::copy_n(sampler.waveNormal.begin() + owner.start, outNorm.size(), outNorm.begin());
  return true;
}

void UpdateHeights() {
  Sampler& sampler = Global<Sampler>();
  // This does not wait for a running job. The flag stays set until CompleteJobs clears it, even if
  // the workers have finished.
  if (!sampler.initialized || sampler.processing) return;
  const float time = static_cast<float>(Host::FrameTime::Now()) * sampler.waveSpeed;
  const HeightJob job{sampler.waveData, sampler.positions, sampler.wavePos, sampler.waveNormal, time,
                      {0, kCapacity},   sampler.baseY};
  sampler.handle = Host::Jobs::ScheduleParallel(job, sampler.positionCount, kBatch);
  sampler.processing = true;
  // An owner registered without points may hold a stretch with a former owner's data, so it gets
  // no results from this job.
  for (auto& [guid, owner] : sampler.registry) owner.hasResults = owner.hasPoints;
}

void CompleteJobs() {
  Sampler& sampler = Global<Sampler>();
  sampler.handle.Complete();
  sampler.handle = {};
  sampler.processing = false;
}

}  // namespace Tessaroc::Rendering::GerstnerWavesJobs
