#include "updater/download/remote_file_download_service.h"

#include "host/scene/scene_object.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

constexpr LazyLogger<"FileDownloader"> kLog;

FileDownloader::FileDownloader(Host::Ref<HttpDownloadComponent> downloadCore)
    : DownloadDriver(OrSilent(kLog.Get())), m_core(std::move(downloadCore)) {}

void FileDownloader::Download(const FileDesc& fileDesc, std::string cdnUrl, std::string ossUrl) {
  if (!IsWorking()) Prepare(fileDesc, std::move(cdnUrl), std::move(ossUrl), "");
}

void FileDownloader::Abandon() {
  if (m_core) m_core->Abandon();
  m_state = InnerState::Idle;
}

void FileDownloader::Update() {
  if (!IsDone()) return Advance();
  m_callback(std::exchange(m_state, InnerState::Idle) == InnerState::DownloadSuccess);
}

void FileDownloader::StartSeries(const std::string& url) {
  m_core->Download(url, m_localPath, m_file.H,
                   {this, [this](bool result) { OnDownloadCompleted(result, !m_ossUrl.empty()); }},
                   m_file.S >= 0 ? std::optional<uint64_t>(m_file.S) : std::nullopt);
}

void RemoteFileDownloadService::SetDownloadCallBack(FileDownloadCallBack callback) {
  Downloader().SetDownloadCallBack(std::move(callback));
}

void RemoteFileDownloadService::SetRemoteAddress(std::string cdnUrl, std::string ossUrl) {
  m_cdnUrl = std::move(cdnUrl);
  m_ossUrl = std::move(ossUrl);
}

FileDownloader& RemoteFileDownloadService::Downloader() {
  return m_downloader ? *m_downloader : m_downloader.emplace(Owner().AddComponent<HttpDownloadComponent>());
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
