/*
 * Carries one file through its download on the calling thread: Download repeats Update until the
 * result is reported. Each Update steps the core before Advance, so a series that ends in the core
 * is seen in the same step.
 */
#include "updater/download/mt_file_downloader.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

constexpr LazyLogger<"MTFileDownloader"> kLog;

MTFileDownloader::MTFileDownloader(std::unique_ptr<IMTHttpDownloadComponent> downloadCore)
    : DownloadDriver(OrSilent(kLog.Get())), m_core(std::move(downloadCore)) {
  AppUpdaterConfig();
}

const Runtime::AppUpdaterConfig& MTFileDownloader::AppUpdaterConfig() {
  return AppUpdaterConfigManager::AppUpdaterConfig();
}

void MTFileDownloader::PreDownload(const FileDesc& fileDesc, std::string cdnUrl, std::string ossUrl) {
  Prepare(fileDesc, std::move(cdnUrl), std::move(ossUrl), "_" + fileDesc.H);
  m_core->SetTemporaryPath(m_temporaryName);
}

void MTFileDownloader::Download() {
  if (m_state == InnerState::StartDownloadFromCDN && IsPresent()) m_state = InnerState::DownloadSuccess;
  while (IsWorking() && !m_reported) Update();
}

void MTFileDownloader::Update() {
  m_core->Update();
  Advance();
  // The flag is set before the callback runs, so an Update called from inside it does not report
  // again. While the file is not done, the exchange is skipped.
  if (IsDone() && !std::exchange(m_reported, true)) m_callback(IsSucceed(), std::make_shared<FileDesc>(m_file));
}

void MTFileDownloader::StartSeries(const std::string& url) {
  m_core->Download(url, m_localPath, m_file.S, m_file.H, [this](bool result) { OnDownloadCompleted(result, true); });
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
