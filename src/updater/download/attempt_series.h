#pragma once

#include <functional>
#include <mutex>

#include "base/delegate.h"
#include "core/logging/logger.h"
#include "host/system/clock.h"
#include "resources/fetch_limit.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// A request fails when no byte has come for this long, the first included.
inline constexpr std::chrono::seconds kSilenceLimit = FetchLimit::kFirstByte;

/// How long a frame waits for disk work that it has handed to a thread, so that on a quick disk a download takes the
/// frames that it would take without the thread; on a busy one the download steps on in a later frame.
inline constexpr std::chrono::milliseconds kDiskMoment{2};

std::string NameWithoutExtension(std::string_view path);

/// Where a download of this name gathers its bytes.
std::string TemporaryPathOf(std::string_view name);

/// What the attempts at one file on one server share, whatever the states of the downloader that makes them: the
/// retry timing, the series' time under FetchLimit, the reason of the last failure and the temporary file.
class AttemptSeriesBase {
 public:
  static constexpr int MAX_RETRY_COUNT = 3;

  virtual ~AttemptSeriesBase() = default;

  /// Why the file's last attempt failed; empty once one succeeds, or when nothing told why. Any thread.
  std::string LastError() const;

 protected:
  explicit AttemptSeriesBase(ILogger& log) : m_log(log) {}

  /// Keeps what the series fetches, and starts its time.
  void Collect(std::string url, std::string filePath, std::string md5, Delegate<void(bool)> downloadCompleted);
  /// Plans the next attempt, over three seconds from now; false once the retries are used up.
  bool PlanRetry();
  bool IsRetryDue() const { return Host::Clock::Monotonic() >= m_retryTime; }
  Host::Clock::Duration RetryTime() const { return m_retryTime; }
  void LogRetryStart() const;
  /// Forgets the retries and the callback, which it returns.
  Delegate<void(bool)> EndSeries();

  /// Counts bytes that arrived, towards the series' time. Any thread.
  void CountArrived(uint64_t bytes) { m_watch.Count(bytes); }
  /// Starts the series' time again.
  void RestartTime() { m_watch.Start(); }
  /// Any thread.
  bool IsOutOfTime() const { return m_watch.IsOver(); }
  Host::Clock::Duration Deadline() const { return m_watch.Deadline(); }
  /// Notes and logs that the server has had its time, and tells FileServerChoice.
  void NoteOutOfTime();

  /// Any thread.
  void NoteError(std::string error);

  /// Makes room for the temporary file, and deletes the other downloader's for the same file. No digest can vouch for
  /// old bytes when there is none, so they go.
  void PrepareTemporaryFile() const;

  /// Moves the temporary file over the local one if its digest is right or none is expected, and deletes it otherwise.
  /// `digest` gives the file's MD5, taken while it was written. Throws IoError.
  bool VerifyAndInstall(const std::function<std::string()>& digest) const;

  ILogger& m_log;
  std::string m_url;
  std::string m_filePath;
  std::string m_temporaryPath;
  std::string m_md5;

 private:
  Delegate<void(bool)> m_completed;
  int m_retryCount = 0;
  Host::Clock::Duration m_retryTime{};
  FetchWatch m_watch;
  mutable std::mutex m_errorMutex;  ///< Guards m_lastError, which segment threads write.
  std::string m_lastError;
};

/// The attempts at one file on one server: a first, and three more, each over three seconds after a failure, as long
/// as the series has time left. `State` is the downloader's own enumeration; a subclass makes the attempts.
template <class State>
class AttemptSeries : public AttemptSeriesBase {
 public:
  bool IsCanWorking() const { return m_state == State::Idle; }

  void OnStartDownload() {
    m_state = State::Downloading;
    m_log.DebugFormat("Downloading {0}", m_url);
    StartAttempt();
  }

 protected:
  using AttemptSeriesBase::AttemptSeriesBase;

  /// Ignored unless idle.
  void Begin(std::string url, std::string filePath, std::string md5, Delegate<void(bool)> downloadCompleted) {
    if (!IsCanWorking()) return;
    Collect(std::move(url), std::move(filePath), std::move(md5), std::move(downloadCompleted));
    OnStartDownload();
  }

  /// Starts an attempt that is due, decides on a retry, or reports the end.
  void UpdateState() {
    switch (m_state) {
      case State::StartDownload:
        return OnStartDownload();
      case State::DownloadAgain:
        if (IsOutOfTime()) return GiveUp();
        m_state = PlanRetry() ? State::WaitToRetry : State::DownloadFailure;
        return;
      case State::WaitToRetry:
        if (RetryTime() >= Deadline()) return GiveUp();
        if (!IsRetryDue()) return;
        LogRetryStart();
        return OnStartDownload();
      case State::DownloadSuccess:
      case State::DownloadFailure:
        return Report(m_state == State::DownloadSuccess);
      default:
        return;
    }
  }

  /// Ends, at once or later, with EndAttempt or GiveUp.
  virtual void StartAttempt() = 0;
  void EndAttempt(bool success) { m_state = success ? State::DownloadSuccess : State::DownloadAgain; }
  /// Fails the series for want of time.
  void GiveUp() {
    NoteOutOfTime();
    m_state = State::DownloadFailure;
  }

  void Clear() {
    m_state = State::Idle;
    EndSeries();
  }

  State m_state = State::Idle;

 private:
  void Report(bool success) {
    if (success) NoteError({});
    const auto completed = EndSeries();
    m_state = State::Idle;
    completed(success);
  }
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
