/*
 * Does the bookkeeping of a series of attempts that does not depend on the downloader's own
 * states. AttemptSeries drives it: Collect opens a series, PlanRetry follows a failed attempt, and
 * EndSeries hands the callback back for the final report. The temporary file is prepared before
 * bytes are gathered, and verified and installed after them.
 */
#include "updater/download/attempt_series.h"

#include "base/file.h"
#include "base/text.h"
#include "resources/assets_file_system.h"
#include "resources/file_server_choice.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {
namespace {
constexpr std::chrono::seconds kRetryInterval{3};
}

std::string NameWithoutExtension(std::string_view path) {
  // "res/ui/main.ab" gives "main". Without a dot, rfind gives npos and the whole name stays.
  const std::string_view name = Split(path, '/').back();
  return std::string(name.substr(0, name.rfind('.')));
}

std::string TemporaryPathOf(std::string_view name) {
  return Format("{0}/g_caches/{1}_tmp", AssetsFileSystem::RootFolder(), name);
}

void AttemptSeriesBase::Collect(std::string url, std::string filePath, std::string md5,
                                Delegate<void(bool)> downloadCompleted) {
  m_url = std::move(url);
  m_filePath = std::move(filePath);
  m_md5 = std::move(md5);
  m_completed = std::move(downloadCompleted);
  m_watch.Start();
}

bool AttemptSeriesBase::PlanRetry() {
  // Only EndSeries sets the count back, so three calls succeed and the fourth fails: four attempts
  // in all.
  if (m_retryCount >= MAX_RETRY_COUNT) return false;
  // One tick on, as the wait must be more than the interval.
  m_retryTime = Host::Clock::Monotonic() + kRetryInterval + Host::Clock::Duration(1);
  ++m_retryCount;
  m_log.DebugFormat("Download the file that url is \"{0}\" after {1} seconds .", m_url, kRetryInterval.count());
  return true;
}

void AttemptSeriesBase::LogRetryStart() const {
  m_log.DebugFormat("Start retry download file , retry time : {0} .", m_retryCount);
}

Delegate<void(bool)> AttemptSeriesBase::EndSeries() {
  m_retryCount = 0;
  // Emptied before the caller runs it, so a callback that begins the next series does not lose the
  // new one.
  return std::exchange(m_completed, nullptr);
}

void AttemptSeriesBase::NoteOutOfTime() {
  NoteError(Format("the server {0} was given up on for \"{1}\": {2}", FileServerChoice::OriginOf(m_url), m_filePath,
                   m_watch.Cause()));
  m_log.ErrorFormat("Download failed. exception:{0}", LastError());
  FileServerChoice::Instance().GiveUp(m_url, LastError());
}

std::string AttemptSeriesBase::LastError() const {
  const std::lock_guard lock(m_errorMutex);
  return m_lastError;
}

void AttemptSeriesBase::NoteError(std::string error) {
  const std::lock_guard lock(m_errorMutex);
  m_lastError = std::move(error);
}

void AttemptSeriesBase::PrepareTemporaryFile() const {
  MakeFolders(FolderOf(m_temporaryPath));
  if (m_md5.empty()) RemoveFile(m_temporaryPath);
  // The other downloader's bytes for this file, left by a run in the other mode, would stay for good.
  const std::string stem = NameWithoutExtension(m_filePath);
  // For "ui/main.ab" these are "main_tmp" and "main_<md5>_tmp". The one in use is spared, as its
  // bytes may be resumed.
  for (const std::string& twin : {TemporaryPathOf(stem), TemporaryPathOf(Format("{0}_{1}", stem, m_md5))}) {
    if (twin != m_temporaryPath && !m_md5.empty()) RemoveFile(twin);
  }
}

bool AttemptSeriesBase::VerifyAndInstall(const std::function<std::string()>& digestOf) const {
  // The digest is asked for only when one is expected, so otherwise nothing is spent on it.
  if (m_md5.empty()) {
    m_log.Debug("Download file success.");
  } else if (const std::string digest = digestOf(); EqualsIgnoringCase(digest, m_md5)) {
    m_log.DebugFormat("Verify file that was downloaded successful! MD5 : {0}", digest);
  } else {
    m_log.DebugFormat("Target md5 : {0} , temporary file md5 : {1} .", m_md5, digest);
    // Wrong bytes must go, or the next attempt would append to them.
    RemoveFile(m_temporaryPath);
    m_log.DebugFormat("Download failure , delete it and retry download. Original file path is \"{0}\" .", m_filePath);
    return false;
  }
  MakeFolders(FolderOf(m_filePath));
  // Comes last, so a failed check leaves the local file as it was.
  RenameFile(m_temporaryPath, m_filePath);
  return true;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
