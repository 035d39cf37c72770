/*
 * Supplies the two ways in which an update round downloads its files. The sequential state walks
 * through its list with a small state machine, driven by ProcessDownloadAndApplyDiff and by the
 * service's callback. The other one hands the whole list to the segmented service and only reacts
 * to its callbacks. Both pass each result to RecordFile, together with whether the round's
 * downloads are finished and the cause of a failure.
 */
#include "updater/run/app_update_data_res_states.h"

#include "updater/download/download_services.h"
#include "updater/download/service_lookup.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

using Download::IMTRemoteFileDownloadService;
using Download::IRemoteFileDownloadService;
using Download::RequireService;

AppUpdateDataResState::AppUpdateDataResState()
    : UpdateRoundState(
          "Start sync morva resource , syncMode : {0}  , filter null : {1}, local mode filter null : {2}") {}

void AppUpdateDataResState::Exit(AppUpdaterFsmOwner& owner) {
  m_tasks.clear();
  UpdateRoundState::Exit(owner);
}

void AppUpdateDataResState::StartDownloads(std::shared_ptr<FileDescList> files) {
  // The list is moved out of the shared pointer, so another holder of it must not count on its
  // contents afterwards.
  m_tasks = std::move(*files);
  m_index = 0;
  m_fileState = FileDownLoadState::StartDownLoad;
  // The callback is set once here and serves the files of the round one after another;
  // OnFileDownloaded knows which file is meant from m_index alone.
  RequireService<IRemoteFileDownloadService>()->SetDownloadCallBack(
      WhileHere<bool>([this](bool result) { OnFileDownloaded(result); }));
}

void AppUpdateDataResState::ProcessDownloadAndApplyDiff() {
  switch (m_fileState) {
    case FileDownLoadState::DownloadFail:
      m_fileState = FileDownLoadState::Idle;
      return;
    case FileDownLoadState::DownLoadCompleted:
      m_fileState = FileDownLoadState::StartDownLoad;
      // The index moves on here and not in the callback, which still needs it for the finished
      // file. Two files go StartDownLoad, DownLoading, DownLoadCompleted, then StartDownLoad with
      // index 1, DownLoading and Idle.
      ++m_index;
      return;
    case FileDownLoadState::StartDownLoad:
      return ProcessFileStartDownLoad();
    default:
      return;
  }
}

void AppUpdateDataResState::ProcessFileStartDownLoad() {
  const FileDesc& file = *m_tasks.at(m_index);
  Context().ProgressData->CurrentDownloadingFileSize = file.S;
  // Set before the service starts, since a callback that came during StartDownload would otherwise
  // have its result overwritten.
  m_fileState = FileDownLoadState::DownLoading;
  const auto service = RequireService<IRemoteFileDownloadService>();
  service->SetRemoteAddress(Context().DownloadAddress.cdnUrl, Context().DownloadAddress.ossUrl);
  service->StartDownload(file);
}

void AppUpdateDataResState::OnFileDownloaded(bool result) {
  const bool isLast = m_index + 1 == m_tasks.size();
  if (!result) {
    m_fileState = FileDownLoadState::DownloadFail;
  } else {
    // After the last file the machine rests in Idle; going through DownLoadCompleted would raise
    // the index past the end of m_tasks.
    m_fileState = isLast ? FileDownLoadState::Idle : FileDownLoadState::DownLoadCompleted;
  }
  if (result) Context().ProgressData->CurrentRealTimeFileDownloadSize = 0;
  const std::string cause = result ? "" : RequireService<IRemoteFileDownloadService>()->FailureCause();
  RecordFile(result, m_tasks.at(m_index), isLast, cause);
}

AppUpdateMTDataResState::AppUpdateMTDataResState()
    : UpdateRoundState("Start sync morva resource , syncMode : {0}, filter null : {1}, local mode filter null : {2}") {}

void AppUpdateMTDataResState::Reset() {
  UpdateRoundState::Reset();
  // FindService may give null, so a reset also works when no segmented service is registered,
  // unlike StartDownloads, which requires one.
  if (const auto service = Download::FindService<IMTRemoteFileDownloadService>()) service->ResetService();
}

void AppUpdateMTDataResState::StartDownloads(std::shared_ptr<FileDescList> files) {
  m_service = RequireService<IMTRemoteFileDownloadService>();
  m_service->SetDownloadCallBack(WhileHere<bool, const FileDescPtr&>(
      [this](bool result, const FileDescPtr& handle) { OnFileDownloaded(result, handle); }));
  m_service->SetStartCallback(
      WhileHere<const FileDescPtr&>([this](const FileDescPtr& handle) { OnFileStartDownload(handle); }));
  // Callbacks and addresses are in place before StartDownload, so even the first file is reported
  // and has its servers.
  m_service->SetRemoteAddress(Context().DownloadAddress.cdnUrl, Context().DownloadAddress.ossUrl);
  m_service->StartDownload(std::move(files));
}

void AppUpdateMTDataResState::OnFileStartDownload(const FileDescPtr& handle) {
  // Several files can be under way, so this is a sum: files of 10 and 20 give 30, and when the
  // first succeeds 20 remains.
  Context().ProgressData->CurrentDownloadingFileSize += handle->S;
}

void AppUpdateMTDataResState::OnFileDownloaded(bool result, const FileDescPtr& handle) {
  if (result) Context().ProgressData->CurrentDownloadingFileSize -= handle->S;
  // A service that the game registers meanwhile knows nothing of this round.
  IMTRemoteFileDownloadService& service = Download::Held(m_service);
  RecordFile(result, handle, service.IsDownloadCompleted(), result ? "" : service.FailureCause());
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
