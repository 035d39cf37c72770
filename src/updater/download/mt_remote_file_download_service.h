#pragma once

#include "core/threads/thread_task.h"
#include "host/scene/component.h"
#include "updater/download/mt_file_downloader.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

/// One file as a task of the thread pool. Its callbacks run on the main thread.
class ResourceDownloadTask final : public ThreadPool::Runtime::ThreadTask {
 public:
  /// Hashes the local file, if there is one.
  ResourceDownloadTask(FileDescPtr file, std::string cdnUrl, std::string ossUrl);

  void SetDownloadCallback(Download::MTFileDownloadCallback callback) { m_downloadCallback = std::move(callback); }
  void SetStartCallback(Download::FileStartDownload callback) { m_startCallback = std::move(callback); }

  void Process() override;
  /// Read once the task has finished.
  std::string FailureCause() const { return m_downloader.LastError(); }

  /// Also breaks off a download that is running.
  void Stop(bool callByFinish) override;

 private:
  void OnDownloadStarted(ThreadTask&) { m_startCallback(m_file); }
  void OnDwonloadFinished(ThreadTask&) { m_downloadCallback(m_downloader.IsSucceed(), m_file); }

  FileDescPtr m_file;  // Main thread only: the downloader has a copy.
  std::stop_source m_stop;
  MTFileDownloader m_downloader;
  Download::MTFileDownloadCallback m_downloadCallback;
  Download::FileStartDownload m_startCallback;
};

/// Fetches five files at a time on the thread pool, which it pumps. The pool is closed after the last success or any
/// failure; files that are running then still report.
class MTRemoteFileDownloadService : public Host::Component, public Download::IMTRemoteFileDownloadService {
 public:
  void SetDownloadCallBack(Download::MTFileDownloadCallback callback) override { m_onDownloaded = std::move(callback); }
  void SetStartCallback(Download::FileStartDownload callback) override { m_onStarted = std::move(callback); }
  void SetRemoteAddress(std::string cdnUrl, std::string ossUrl) override;
  void StartDownload(std::shared_ptr<FileDescList> fileDescs) override;
  void ResetService() override;
  bool IsDownloadCompleted() const override { return !m_fileList || m_downloaded >= m_fileList->size(); }
  std::string FailureCause() const override { return m_failureCause; }
  void Dispose() {}

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  /// The tasks of one list. Its end stops and silences them.
  struct Batch : Trackable {
    ~Batch();
    std::vector<std::weak_ptr<ResourceDownloadTask>> tasks;
  };

  void OnFileDownloaded(bool result, const FileDescPtr& file);

  Download::MTFileDownloadCallback m_onDownloaded;
  Download::FileStartDownload m_onStarted;
  std::shared_ptr<FileDescList> m_fileList;
  std::optional<Batch> m_batch;
  size_t m_downloaded = 0;
  std::shared_ptr<AppUpdaterProgressData> m_progressData;  ///< Taken on the first frame, and kept.
  std::string m_cdnUrl;
  std::string m_ossUrl;
  std::string m_failureCause;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
