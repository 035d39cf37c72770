#pragma once

#include <boost/describe/enum.hpp>

#include "base/file.h"
#include "host/net/http.h"
#include "host/scene/component.h"
#include "updater/download/attempt_series.h"
#include "updater/download/background_file.h"
#include "updater/records/app_updater_progress_data.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// HttpDownloadComponent::DownloadState. Nothing sets StartDownload, which starts an attempt on the next frame.
/// DownloadFileCheck lasts while the digest is compared.
BOOST_DEFINE_ENUM_CLASS(HttpDownloadState, Idle, StartDownload, Downloading, DownloadAgain, WaitToRetry,
                        DownloadFileCheck, DownloadSuccess, DownloadFailure)

/// Fetches one file from one address, stepped on the main thread: HEAD for its size, then a GET that resumes the
/// temporary file, also one of an earlier process. The file is written, hashed, checked and installed on a thread of
/// its own, and the attempt steps on once that is done, in the same frame when the disk is quick. A server that has
/// had its time under kFetchLimit fails the series at once, with an error that names it.
class HttpDownloadComponent final : public Host::Component, public AttemptSeries<HttpDownloadState> {
 public:
  using DownloadState = HttpDownloadState;

  HttpDownloadComponent();

  /// Ignored unless idle. An empty `md5` accepts any content. A body that would pass `size`, or without one the size
  /// that the server answers, fails the attempt before the byte past it is written.
  void Download(std::string url, std::string filePath, std::string md5, Delegate<void(bool)> downloadCompleted,
                std::optional<uint64_t> size = std::nullopt);

  /// Drops the download without a report. The temporary file stays.
  void Abandon();

  float Progress() const { return IsCanWorking() ? 0 : m_progress; }

 private:
  void OnUpdate() override;
  /// Counts the frame's time towards the download speed.
  void UpdateDownload();
  void StartAttempt() override;

  Host::Routine DownloadInternal();
  Host::Routine Fetch(uint64_t totalLength);
  /// Ends the attempt once `file` has run `check`.
  Host::Routine Conclude(BackgroundFile& file, BackgroundFile::Check check);
  Host::Http::Request ResumingRequest(uint64_t fileLength, uint64_t totalLength) const;
  void CountStored(uint64_t bytes, uint64_t fileLength, uint64_t totalLength);
  /// On the file's thread.
  bool CheckAndInstall(const std::function<std::string()>& digest, uint64_t totalLength) const;
  void DropWrongSizedFile(std::optional<uint64_t> fileLength, uint64_t totalLength) const;

  float m_progress = 0;
  std::optional<uint64_t> m_size;
  std::shared_ptr<AppUpdaterProgressData> m_progressData;  ///< Taken at each attempt's start.
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
