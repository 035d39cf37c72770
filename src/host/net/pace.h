#pragma once

#include <cstdint>

#include "host/system/clock.h"

namespace Host {

/// The slowest that a body or a message may come on average and still be waited for: far below any mobile network
/// that works, far above a server that trickles.
inline constexpr uint64_t kSlowestPace = 4 << 10;

/// How long a transfer that has brought `bytes` may have taken since it began: `grace`, and a second more for each
/// kSlowestPace bytes. A transfer that keeps that pace is never cut; one that falls below it ends after about `grace`.
constexpr Clock::Duration AllowedTime(Clock::Duration grace, uint64_t bytes) {
  return grace + std::chrono::seconds(bytes / kSlowestPace);
}

}  // namespace Host
