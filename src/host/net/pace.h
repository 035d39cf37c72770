#pragma once

#include <atomic>
#include <cstdint>

#include "host/system/clock.h"

namespace Host {

/// The slowest that a body or a message may come on average and still be waited for: far below any mobile network
/// that works, far above a server that trickles.
inline constexpr uint64_t kSlowestPace = 4 << 10;

/// A limit for a transfer that may take as long as what it brings justifies: `grace`, and a second more for each
/// `pace` bytes that have come. A transfer that keeps that pace is never cut; one that falls below it ends after
/// about `grace`.
struct TransferLimit {
  Clock::Duration grace{};
  uint64_t pace = kSlowestPace;

  constexpr Clock::Duration Allowed(uint64_t bytes) const { return grace + std::chrono::seconds(bytes / pace); }
};

/// How long a transfer that has brought `bytes` may have taken since it began, at kSlowestPace.
constexpr Clock::Duration AllowedTime(Clock::Duration grace, uint64_t bytes) {
  return TransferLimit{grace}.Allowed(bytes);
}

/// Holds one transfer, which may be made of several requests, to a TransferLimit from Start on. Count and the
/// readings are for any thread; Start is for the owner's.
class TransferWatch {
 public:
  explicit constexpr TransferWatch(TransferLimit limit) : m_limit(limit) {}

  void Start() {
    m_start = Clock::Monotonic();
    m_bytes = 0;
  }
  void Count(uint64_t bytes) { m_bytes += bytes; }

  Clock::Duration Allowed() const { return m_limit.Allowed(m_bytes); }
  /// On the monotonic clock; it moves on as bytes come.
  Clock::Duration Deadline() const { return m_start + Allowed(); }
  bool IsOver() const { return Clock::Monotonic() >= Deadline(); }
  /// Allowed in whole seconds, for a message.
  int64_t AllowedSeconds() const { return std::chrono::duration_cast<std::chrono::seconds>(Allowed()).count(); }

 private:
  const TransferLimit m_limit;
  Clock::Duration m_start{};
  std::atomic<uint64_t> m_bytes = 0;
};

}  // namespace Host
