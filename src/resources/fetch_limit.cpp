#include "resources/fetch_limit.h"

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

using Host::Clock::Duration;

Duration FetchLimit::Deadline(Duration start, Duration firstByte, uint64_t bytes) {
  const Duration trial = start + kTrial;
  if (bytes == 0) return trial;
  // Exact, since a tick of this duration is the time that one byte buys.
  const std::chrono::duration<int64_t, std::ratio<1, kPace>> bought(bytes);
  return std::max(trial, firstByte + std::chrono::duration_cast<Duration>(bought));
}

void FetchWatch::Start() {
  m_start = Host::Clock::Monotonic();
  m_firstByte = 0;
  m_bytes = 0;
}

void FetchWatch::Count(uint64_t bytes) {
  if (bytes == 0) return;
  // The time before the count, so that a reader that sees bytes sees when the first came.
  Duration::rep none = 0;
  m_firstByte.compare_exchange_strong(none, Host::Clock::Monotonic().count());
  m_bytes += bytes;
}

Duration FetchWatch::Deadline() const {
  const uint64_t bytes = m_bytes;
  return FetchLimit::Deadline(m_start, Duration(m_firstByte.load()), bytes);
}

std::string FetchWatch::Cause() const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Host::Clock::Monotonic() - m_start).count();
  const uint64_t bytes = m_bytes;
  return bytes == 0 ? Format("it brought nothing in {0} seconds", seconds)
                    : Format("it brought {0} bytes in {1} seconds", bytes, seconds);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
