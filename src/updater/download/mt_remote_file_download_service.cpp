#include "updater/download/mt_remote_file_download_service.h"

#include "core/threads/thread_pool.h"
#include "host/system/frame_time.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

using Pool = ThreadPool::Runtime::ThreadPool;

constexpr LazyLogger<"ResourceDownloadTask"> kLog;

ResourceDownloadTask::ResourceDownloadTask(FileDescPtr file, std::string cdnUrl, std::string ossUrl)
    : m_file(std::move(file)), m_downloader(std::make_unique<MTHttpDownloadComponent>(m_stop.get_token())) {
  m_downloader.PreDownload(*m_file, std::move(cdnUrl), std::move(ossUrl));
  OnStartProcess.Add({this, &ResourceDownloadTask::OnDownloadStarted});
  OnFinishProcess.Add({this, &ResourceDownloadTask::OnDwonloadFinished});
}

void ResourceDownloadTask::Process() {
  try {
    m_downloader.Download();
  } catch (const std::exception& error) {
    // The pool would never finish a task that throws, and the list would wait for it for ever.
    kLog->WarnFormat("Download failed. exception:{0}", error);
  }
}

void ResourceDownloadTask::Stop(bool callByFinish) {
  ThreadTask::Stop(callByFinish);
  m_stop.request_stop();
}

MTRemoteFileDownloadService::Batch::~Batch() {
  // Last first, so that a worker that is set free finds no task that is still wanted.
  for (auto each = tasks.rbegin(); each != tasks.rend(); ++each) {
    if (const auto task = each->lock()) task->Stop(false);
  }
}

void MTRemoteFileDownloadService::SetRemoteAddress(std::string cdnUrl, std::string ossUrl) {
  m_cdnUrl = std::move(cdnUrl);
  m_ossUrl = std::move(ossUrl);
}

void MTRemoteFileDownloadService::StartDownload(std::shared_ptr<FileDescList> fileDescs) {
  if (!fileDescs) throw ArgumentNullError("fileDescs");
  m_fileList = std::move(fileDescs);
  m_downloaded = 0;
  Batch& batch = m_batch.emplace();
  const Download::FileStartDownload onStarted{&batch, [this](const FileDescPtr& file) { m_onStarted(file); }};
  for (const FileDescPtr& file : *m_fileList) {
    // Not make_shared, whose memory the weak pointers would keep.
    const std::shared_ptr<ResourceDownloadTask> task = std::make_unique<ResourceDownloadTask>(file, m_cdnUrl, m_ossUrl);
    task->SetDownloadCallback({&batch, [this, weak = std::weak_ptr(task)](bool result, const FileDescPtr& finished) {
                                 if (const auto done = weak.lock(); done && !result)
                                   m_failureCause = done->FailureCause();
                                 OnFileDownloaded(result, finished);
                               }});
    task->SetStartCallback(onStarted);
    batch.tasks.push_back(task);
    Pool::Instance().AddTask(task);
  }
  if (Pool::Instance().IsClose()) Pool::Instance().ReStart();
}

void MTRemoteFileDownloadService::ResetService() {
  m_batch.reset();
  m_downloaded = 0;
  if (m_fileList) m_fileList->clear();
}

void MTRemoteFileDownloadService::OnFileDownloaded(bool result, const FileDescPtr& file) {
  const LifeToken batch = m_batch->Life();
  if (result) ++m_downloaded;
  m_onDownloaded(result, file);
  // A callback that abandoned the list leaves the pool to be closed; one that started another list needs it open.
  if (batch ? !result || IsDownloadCompleted() : !m_batch) Pool::Instance().Close();
}

void MTRemoteFileDownloadService::OnUpdate() {
  Pool::Instance().Update();
  if (!m_progressData) m_progressData = AppUpdaterProgressData::Current();
  m_progressData->AddSpeedTime(Host::FrameTime::UnscaledDelta());
}

void MTRemoteFileDownloadService::OnDestroy() {
  m_batch.reset();
  Pool::Instance().Close();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
