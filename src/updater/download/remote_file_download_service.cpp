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
  const LifeToken life = Life();
  const FileDownloadCallBack callback = m_callback;
  callback(std::exchange(m_state, InnerState::Idle) == InnerState::DownloadSuccess);
  // A file that the callback hands over starts in this frame, not the next.
  if (life) Advance();
}

void FileDownloader::StartSeries(const std::string& url) {
  m_core->Download(url, m_localPath, m_file.H,
                   {this,
                    [this](bool result) {
                      OnDownloadCompleted(result, !m_ossUrl.empty());
                      // The result is acted on in the frame that reports it, whichever hook of the two runs first.
                      Update();
                    }},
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
