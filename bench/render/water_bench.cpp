/*
 * Times the height sampler on a full set of points, with its jobs on worker threads against the
 * same jobs run inline.
 */
#include <array>
#include <vector>

#include "host/jobs/jobs.h"
#include "render/water/gerstner_waves_jobs.h"
#include "support/compare.h"
#include "support/test_app.h"

namespace {

using namespace Tessaroc::Rendering;
namespace Sampler = GerstnerWavesJobs;

/// A full sampler under four waves.
Bench::Body Heights(bool serial) {
  return [serial](benchmark::State& state) {
    const Testing::TestApp app;
    Host::Jobs::SetInline(serial);
    const std::array waves{Wave(0.3f, 20, 4, {0, 0}, false, 1), Wave(0.5f, -75, 7, {0, 0}, false, 1),
                           Wave(0.8f, 60, 11, {0, 0}, false, 1), Wave(1.2f, -10, 19, {0, 0}, false, 1)};
    Sampler::Init(waves, 1, 0);
    std::vector<Host::Vec3> points;
    // Rows of 64 points, one unit apart: point 130 lies at x 2, z 2.
    for (int i = 0; i < Sampler::kMaxPoints; ++i) points.emplace_back(i % 64, 0, i / 64);
    Sampler::UpdateSamplePoints(points, 1);  // The first call only registers.
    Sampler::UpdateSamplePoints(points, 1);
    for (auto _ : state) {
      Sampler::UpdateHeights();
      // Completing inside the loop makes each iteration pay for the whole work, not just for
      // scheduling it.
      Sampler::CompleteJobs();
    }
    // The switch is global, so it is put back for the benchmarks that follow.
    Host::Jobs::SetInline(false);
  };
}

const bool kHeights = Bench::Compare("water: 4,095 heights, workers against serial", Heights(false), Heights(true));

}  // namespace
