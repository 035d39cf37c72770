#pragma once

#include <atomic>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "host/system/clock.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

/// A range of bytes, without its end.
struct Segment {
  int64_t StartPosition = 0;
  int64_t EndPosition = 0;

  bool operator==(const Segment&) const = default;
};

class SegmentCalculator {
 public:
  static constexpr int64_t MinSegmentSize = 100000;

  /// As many equal segments, up to `segmentCount`, as have MinSegmentSize each. The last takes the remainder.
  static std::vector<Segment> GetSegments(int segmentCount, int64_t remoteFileSize);
};

BOOST_DEFINE_ENUM_CLASS(SegmentState, Idle, Connecting, Downloading, Paused, Finished, Error)

/// A range that one thread fetches. Other threads may read its positions.
class FileSegment {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr std::chrono::seconds RetryDelay{1};

  /// An `endPos` of 0 or less means that the end is not known.
  FileSegment(int64_t startPos, int64_t endPos) : m_initialStartPos(startPos), m_endPos(endPos), m_startPos(startPos) {}

  /// The next byte to fetch.
  int64_t StartPos() const { return m_startPos; }
  int64_t EndPos() const { return m_endPos; }
  void IncreaseStartPos(int64_t size) { m_startPos += size; }

  bool HasEnd() const { return m_endPos > 0; }
  bool IsComplete() const { return HasEnd() && LeftSize() <= 0; }
  int64_t LeftSize() const { return HasEnd() ? m_endPos - m_startPos : 0; }
  int64_t TotalSize() const { return HasEnd() ? m_endPos - m_initialStartPos : 0; }
  int64_t Downloaded() const { return m_startPos - m_initialStartPos; }
  float Progress() const { return HasEnd() ? static_cast<float>(Downloaded()) / static_cast<float>(TotalSize()) : 0; }
  bool CanRetry() const { return RetriedCount < MaxRetryCount; }

  SegmentState State = SegmentState::Idle;
  Host::Clock::Duration LastErrorTime{};  ///< On the monotonic clock.
  int RetriedCount = 0;
  bool RangeIgnored = false;  ///< The server answered a range with the whole file.

 private:
  const int64_t m_initialStartPos;
  const int64_t m_endPos;
  std::atomic<int64_t> m_startPos;
};

/// What a server tells about a file. For the game's own use.
struct RemoteFileInfo {
  std::string MimeType;
  bool AcceptRanges = false;
  int64_t FileSize = 0;
  Host::Clock::Date LastModified = Host::Clock::Date::min();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
