#pragma once

#include "updater/download/download_services.h"
#include "updater/run/update_round_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// A round that downloads one file after another.
class AppUpdateDataResState final : public UpdateRoundState {
 public:
  AppUpdateDataResState();
  void Exit(AppUpdaterFsmOwner& owner) override;

 private:
  enum class FileDownLoadState { Idle, StartDownLoad, DownLoading, DownLoadCompleted, DownloadFail };

  void StartDownloads(std::shared_ptr<FileDescList> files) override;
  void ProcessDownloadAndApplyDiff() override;
  void ProcessFileStartDownLoad();
  void OnFileDownloaded(bool result);

  FileDownLoadState m_fileState = FileDownLoadState::Idle;
  FileDescList m_tasks;
  size_t m_index = 0;
};

/// A round that hands all its files to the segmented service at once.
class AppUpdateMTDataResState final : public UpdateRoundState {
 public:
  AppUpdateMTDataResState();
  void Reset() override;

 private:
  void StartDownloads(std::shared_ptr<FileDescList> files) override;
  void OnFileStartDownload(const FileDescPtr& handle);
  void OnFileDownloaded(bool result, const FileDescPtr& handle);

  // The service the round's downloads started on.
  std::shared_ptr<Download::IMTRemoteFileDownloadService> m_service;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
