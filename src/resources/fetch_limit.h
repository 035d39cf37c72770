#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "host/system/clock.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// How long the updater waits for one server: for a manifest, the remote configuration, a file or the version
/// service's answer, its retries included. Each request may wait kFirstByte for its first byte. From kTrial after the
/// fetch began, the server is given up on as soon as it has brought less than kPace bytes for each second since its
/// first byte of body, and at once when none has come.
///
/// So a server that brings less than 2 KiB a second is given up on within a minute, also one whose first byte comes
/// after 29 seconds; one whose first byte comes within 30 seconds and that keeps 3,000 bytes a second from then on is
/// never cut, however large the file, and nor is one that drips for half a minute and then goes at full speed.
struct FetchLimit {
  static constexpr std::chrono::seconds kFirstByte{30};
  static constexpr std::chrono::seconds kTrial{60};
  static constexpr uint64_t kPace = 2 << 10;

  /// When a fetch that began at `start` is over, once it has brought `bytes`, the first of them at `firstByte`.
  static Host::Clock::Duration Deadline(Host::Clock::Duration start, Host::Clock::Duration firstByte, uint64_t bytes);
};

/// Holds one fetch to FetchLimit, on the monotonic clock, from Start on. Start is for the owner's thread; Count and
/// the readings are for any thread.
class FetchWatch {
 public:
  void Start();
  /// Bytes of body that have arrived.
  void Count(uint64_t bytes);

  /// It moves on as bytes come.
  Host::Clock::Duration Deadline() const;
  bool IsOver() const { return Host::Clock::Monotonic() >= Deadline(); }

  /// What the server brought, for a message: "it brought 15 bytes in 60 seconds".
  std::string Cause() const;

 private:
  Host::Clock::Duration m_start{};
  std::atomic<Host::Clock::Duration::rep> m_firstByte = 0;  ///< 0 until a byte has come.
  std::atomic<uint64_t> m_bytes = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
