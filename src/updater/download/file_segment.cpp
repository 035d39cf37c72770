/*
 * Splits a file into ranges for its threads, and stamps a segment's errors with their time.
 */
#include "updater/download/file_segment.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

std::vector<Segment> SegmentCalculator::GetSegments(int segmentCount, int64_t remoteFileSize) {
  if (segmentCount < 1) return {};
  // 250000 bytes for 4 segments give 2 of 125000. A file under MinSegmentSize divides to 0, which
  // the clamp raises to one segment.
  const int64_t count = std::clamp<int64_t>(remoteFileSize / MinSegmentSize, 1, segmentCount);
  const int64_t share = remoteFileSize / count;
  std::vector<Segment> segments;
  for (int64_t i = 0; i < count; ++i) segments.push_back({i * share, (i + 1) * share});
  segments.back().EndPosition = remoteFileSize;
  return segments;
}

void FileSegment::SetLastError(std::exception_ptr error) {
  m_lastErrorTime = error ? Host::Clock::Monotonic() : Host::Clock::Duration{};
  m_lastError = std::move(error);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
