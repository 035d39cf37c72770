#pragma once

#include <boost/describe/enum.hpp>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/file.h"
#include "host/net/http.h"
#include "updater/download/attempt_series.h"
#include "updater/download/file_segment.h"
#include "updater/download/running_digest.h"
#include "updater/records/app_updater_progress_data.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

/// Fetches one file from one address, on a worker thread that calls Update until it is called back.
class IMTHttpDownloadComponent {
 public:
  virtual ~IMTHttpDownloadComponent() = default;

  /// One step, which blocks for as long as there is nothing else to do.
  virtual void Update() = 0;
  /// Ignored unless idle. An empty `md5` accepts any content of the right size.
  virtual void Download(std::string url, std::string filePath, int32_t size, std::string md5,
                        Delegate<void(bool)> downloadCompleted) = 0;
  /// Any thread.
  virtual float GetProgress() const = 0;
  virtual void SetTemporaryPath(std::string_view fileName) = 0;
  /// Why the last attempt failed; empty when nothing told why. Any thread.
  virtual std::string LastError() const { return {}; }
};

/// MTHttpDownloadComponent::DownloadState. Nothing sets StartDownload, which starts an attempt on the next step.
BOOST_DEFINE_ENUM_CLASS(MTHttpDownloadState, Idle, StartDownload, Downloading, DownloadAgain, WaitToRetry,
                        DownloadSuccess, DownloadFailure)

/// Splits the file by its expected size, and fetches the segments side by side into one temporary file, each on a
/// thread of its own. The first is read from the plain GET that opens the attempt, so a small file costs no range.
/// Once every segment thread has ended, each segment that failed starts again from where it stopped, at once if its
/// delay has passed and else after it.
///
/// A server is held to FetchLimit for a file, counted over all its segments; past it, at the deadline itself, every
/// range breaks off and the file fails, with an error that names the server, instead of being retried for many
/// minutes.
class MTHttpDownloadComponent final : public IMTHttpDownloadComponent,
                                      public Download::AttemptSeries<MTHttpDownloadState> {
 public:
  using DownloadState = MTHttpDownloadState;
  static constexpr int MaxThreadCount = 8;

  /// Made on the main thread. After a `stop`, whatever is left of a download fails without waiting.
  explicit MTHttpDownloadComponent(std::stop_token stop = {});

  void Update() override;
  void Download(std::string url, std::string filePath, int32_t size, std::string md5,
                Delegate<void(bool)> downloadCompleted) override;
  float GetProgress() const override;
  void SetTemporaryPath(std::string_view fileName) override;
  std::string LastError() const override { return AttemptSeries::LastError(); }

 private:
  using Stream = std::unique_ptr<Host::Http::Stream>;
  using Digest = Download::RunningDigest;

  void StartAttempt() override {}
  bool RunAttempt();
  /// Stops m_cut once the series is out of time, until the thread is stopped.
  std::jthread WatchDeadline();
  /// Fetches the segments into `file`, the first from the response `first`, and follows their bytes with `digest`.
  void FetchSegments(Stream first, File& file, Digest& digest);
  /// Starts the segments that failed with restarts left whose delay has passed, and waits for the delays of the
  /// others. False when there are none, or the download was stopped or ran out of time first.
  bool RestartFailedSegments(std::vector<std::jthread>& threads, Digest& digest);
  void FetchSegment(FileSegment& segment, Digest& digest);
  void CopySegment(FileSegment& segment, Digest& digest);
  void AdvanceDigest(Digest& digest, int64_t offset, ByteView bytes);
  Stream Connect(const FileSegment& segment) const;
  bool SegmentsAreSound() const;

  const std::stop_token m_stop;
  std::stop_source m_cut;  ///< Breaks off the attempt's requests: on a stop, and at the deadline.
  const std::shared_ptr<AppUpdaterProgressData> m_progressData;
  int32_t m_size = 0;
  std::atomic<uint64_t> m_haveDownSize = 0;
  std::mutex m_fileMutex;    ///< Guards the temporary file's position and writes.
  std::mutex m_digestMutex;  ///< Guards the digest of the attempt.
  mutable std::mutex m_segmentsMutex;
  std::deque<FileSegment> m_segments;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
