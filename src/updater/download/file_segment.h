#pragma once

#include <atomic>
#include <boost/describe/enum.hpp>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/file.h"
#include "host/net/http.h"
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

/// A range that one thread fetches: from its input stream, the response, into its output stream, the temporary file
/// that the attempt's segments share. Any thread may read its positions; the rest belongs to the thread that fetches
/// it, and to the attempt's thread before that thread starts and after it ends.
class FileSegment {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr std::chrono::seconds RetryDelay{1};

  /// `index` is its place in the attempt's list. An `endPos` of 0 or less means that the end is not known.
  FileSegment(int index, int64_t startPos, int64_t endPos)
      : m_index(index), m_initialStartPos(startPos), m_startPos(startPos), m_endPos(endPos) {}

  int Index() const { return m_index; }
  SegmentState State() const { return m_state; }
  void SetState(SegmentState state) { m_state = state; }

  /// The next byte to fetch.
  int64_t StartPos() const { return m_startPos; }
  void SetStartPos(int64_t position) { m_startPos = position; }
  void IncreaseStartPos(int64_t size) { m_startPos += size; }
  int64_t EndPos() const { return m_endPos; }
  void SetEndPos(int64_t position) { m_endPos = position; }

  bool HasEnd() const { return EndPos() > 0; }
  bool IsComplete() const { return HasEnd() && LeftSize() <= 0; }
  int64_t LeftSize() const { return HasEnd() ? EndPos() - StartPos() : 0; }
  int64_t TotalSize() const { return HasEnd() ? EndPos() - m_initialStartPos : 0; }
  int64_t Downloaded() const { return StartPos() - m_initialStartPos; }
  float Progress() const { return HasEnd() ? static_cast<float>(Downloaded()) / static_cast<float>(TotalSize()) : 0; }

  /// The response being read; null before the segment connects, and once it has stopped reading.
  Host::Http::Stream* InputStream() const { return m_inputStream.get(); }
  void SetInputStream(std::unique_ptr<Host::Http::Stream> stream) { m_inputStream = std::move(stream); }
  /// The attempt's temporary file. Its writers take turns through a lock of the attempt's.
  File* OutputStream() const { return m_outputStream; }
  void SetOutputStream(File* stream) { m_outputStream = stream; }

  /// Why the segment last failed; null since it started again.
  std::exception_ptr LastError() const { return m_lastError; }
  /// Also sets LastErrorTime: now for an error, zero for none.
  void SetLastError(std::exception_ptr error);
  /// On the monotonic clock.
  Host::Clock::Duration LastErrorTime() const { return m_lastErrorTime; }

  int RetriedCount() const { return m_retriedCount; }
  void SetRetriedCount(int count) { m_retriedCount = count; }
  bool CanRetry() const { return RetriedCount() < MaxRetryCount; }

  /// The server answered a range with the whole file.
  bool RangeIgnored() const { return m_rangeIgnored; }
  void SetRangeIgnored(bool ignored) { m_rangeIgnored = ignored; }

 private:
  const int m_index;
  const int64_t m_initialStartPos;
  std::atomic<int64_t> m_startPos;
  std::atomic<int64_t> m_endPos;
  SegmentState m_state = SegmentState::Idle;
  std::unique_ptr<Host::Http::Stream> m_inputStream;
  File* m_outputStream = nullptr;
  std::exception_ptr m_lastError;
  Host::Clock::Duration m_lastErrorTime{};
  int m_retriedCount = 0;
  bool m_rangeIgnored = false;
};

/// What a server tells about a file. For the game's own use.
struct RemoteFileInfo {
  std::string MimeType;
  bool AcceptRanges = false;
  int64_t FileSize = 0;
  Host::Clock::Date LastModified = Host::Clock::Date::min();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
