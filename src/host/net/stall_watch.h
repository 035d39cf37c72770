#pragma once

#include <utility>

#include "host/system/frame_time.h"

namespace Host::Http {

/// Tells when a polled transfer has made no progress for a while of scaled frame time, unlike a request's stall
/// time-out, which runs on the host's clock whatever the time scale. Ask it once a frame; a new attempt takes a new
/// one.
class StallWatch {
 public:
  /// True once `progress` has stood still for `limit` scaled seconds.
  bool Stalled(double progress, float limit) {
    if (std::exchange(m_progress, progress) != progress) {
      m_stalledFor = 0;
      return false;
    }
    return (m_stalledFor += FrameTime::Delta()) >= limit;
  }

 private:
  double m_progress = 0;
  float m_stalledFor = 0;
};

}  // namespace Host::Http
