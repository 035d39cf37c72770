#pragma once

#include <span>

#include "render/water/wave.h"

/// Samples the waves of one water at the points that floating objects register, on the workers. Main thread only.
namespace Tessaroc::Rendering::GerstnerWavesJobs {

inline constexpr int kMaxPoints = 4095;

struct HeightJob {
  void Execute(int i) const;

  std::span<const Wave> WaveData;
  std::span<const Host::Vec3> Position;
  std::span<Host::Vec3> OutPosition;  ///< The height, between the displacements in x and z.
  std::span<Host::Vec3> OutNormal;
  float Time = 0;
  glm::ivec2 OffsetLength{0};  ///< Only indices from x up to y - x are computed.
  float BaseY = 0;
};

bool Initialized();
// Owners stay registered through both.
void Init(std::span<const Wave> waves, float waveSpeed, float baseY);
void Cleanup();

/// Whether the points were taken. An owner's first call only registers it, if there is room, for that many points.
bool UpdateSamplePoints(std::span<const Host::Vec3> samplePoints, int64_t guid);
void RemoveSamplePoints(int64_t guid);

/// False, with nothing written, until a job has run over the owner's own points. `outNorm` may be empty.
bool GetData(int64_t guid, std::span<Host::Vec3> outPos, std::span<Host::Vec3> outNorm = {});

/// Starts the job, unless nobody has waited for the last one.
void UpdateHeights();
void CompleteJobs();

}  // namespace Tessaroc::Rendering::GerstnerWavesJobs
