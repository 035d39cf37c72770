#pragma once

#include <functional>
#include <mutex>

#include "base/delegate.h"
#include "core/logging/logger.h"
#include "host/system/clock.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// A request fails when no byte has come for this long.
inline constexpr std::chrono::seconds kSilenceLimit{30};

std::string NameWithoutExtension(std::string_view path);

/// Where a download of this name gathers its bytes.
std::string TemporaryPathOf(std::string_view name);

/// The attempts at one file on one server: a first, and three more, each over three seconds after a failure.
/// A subclass makes the attempts.
class AttemptSeries {
 public:
  static constexpr int MAX_RETRY_COUNT = 3;

  virtual ~AttemptSeries() = default;

  bool IsCanWorking() const { return m_state == DownloadState::Idle; }
  void OnStartDownload();

  /// Why the file's last attempt failed; empty once one succeeds, or when nothing told why. Any thread.
  std::string LastError() const;

 protected:
  enum class DownloadState { Idle, Downloading, DownloadAgain, WaitToRetry, DownloadSuccess, DownloadFailure };

  explicit AttemptSeries(ILogger& log) : m_log(log) {}

  /// Ignored unless idle.
  void Begin(std::string url, std::string filePath, std::string md5, Delegate<void(bool)> downloadCompleted);

  /// Decides on a retry, starts one that is due, or reports the end.
  void UpdateState();
  void Clear();
  Host::Clock::Duration RetryTime() const { return m_retryTime; }

  /// Ends, at once or later, with EndAttempt.
  virtual void StartAttempt() = 0;
  void EndAttempt(bool success) { m_state = success ? DownloadState::DownloadSuccess : DownloadState::DownloadAgain; }
  /// Any thread.
  void NoteError(std::string error);

  /// Makes room for the temporary file, and deletes the other downloader's for the same file. No digest can vouch for
  /// old bytes when there is none, so they go.
  void PrepareTemporaryFile() const;

  /// Moves the temporary file over the local one if its digest is right or none is expected, and deletes it otherwise.
  /// `digest` gives the file's MD5, taken while it was written. Throws IoError.
  bool VerifyAndInstall(const std::function<std::string()>& digest) const;

  DownloadState m_state = DownloadState::Idle;
  std::string m_url;
  std::string m_filePath;
  std::string m_temporaryPath;
  std::string m_md5;

 private:
  void OnDownloadAgain();
  void Report(bool success);

  ILogger& m_log;
  Delegate<void(bool)> m_completed;
  int m_retryCount = 0;
  Host::Clock::Duration m_retryTime{};
  mutable std::mutex m_errorMutex;  ///< Guards m_lastError, which segment threads write.
  std::string m_lastError;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
