#include "updater/download/remote_file_download_service.h"

#include "host/scene/scene_object.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

constexpr LazyLogger<"FileDownloader"> kLog;

FileDownloader::FileDownloader(Host::Ref<HttpDownloadComponent> downloadCore)
    : DownloadDriver(OrSilent(kLog.Get())), m_core(std::move(downloadCore)) {}

void FileDownloader::Download(const FileDesc& fileDesc, std::string cdnUrl, std::string ossUrl) {
  if (IsWorking()) return;
  Prepare(fileDesc, std::move(cdnUrl), std::move(ossUrl), "");
  if (m_state != InnerState::StartDownloadFromCDN) return;
  m_presence = std::async(std::launch::async, [this] { return IsPresent(); });
  TakePresence(kDiskMoment);
}

void FileDownloader::TakePresence(std::chrono::microseconds wait) {
  if (!m_presence.valid() || m_presence.wait_for(wait) != std::future_status::ready) return;
  if (m_presence.get()) m_state = InnerState::DownloadSuccess;
}

void FileDownloader::Abandon() {
  if (m_core) m_core->Abandon();
  m_presence = {};
  m_state = InnerState::Idle;
}

void FileDownloader::Update() {
  if (m_presence.valid()) TakePresence(kDiskMoment);
  if (m_presence.valid()) return;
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
