#pragma once

#include <future>

#include "updater/download/download_driver.h"
#include "updater/download/download_services.h"
#include "updater/download/http_download_component.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// Fetches one file after another, stepped on the main thread; the disk is read and written on other threads. Its
/// owner calls Update once a frame.
class FileDownloader final : public DownloadDriver, public Trackable {
 public:
  explicit FileDownloader(Host::Ref<HttpDownloadComponent> downloadCore);

  void SetDownloadCallBack(FileDownloadCallBack callback) { m_callback = std::move(callback); }

  /// Ignored unless idle. An empty `ossUrl` means that there is no second server.
  void Download(const FileDesc& fileDesc, std::string cdnUrl, std::string ossUrl);
  void Abandon();
  void Update();
  float GetProgress() const { return m_core->Progress(); }
  std::string LastError() const { return m_core ? m_core->LastError() : ""; }

 private:
  void StartSeries(const std::string& url) override;
  /// Takes the result of the look for the file on the disk once it is there, waiting `wait` at most.
  void TakePresence(std::chrono::microseconds wait);

  Host::Ref<HttpDownloadComponent> m_core;
  FileDownloadCallBack m_callback;
  std::future<bool> m_presence;
};

class RemoteFileDownloadService final : public Host::Component, public IRemoteFileDownloadService {
 public:
  void SetDownloadCallBack(FileDownloadCallBack callback) override;
  void SetRemoteAddress(std::string cdnUrl, std::string ossUrl) override;
  void StartDownload(const FileDesc& fileDesc) override { Downloader().Download(fileDesc, m_cdnUrl, m_ossUrl); }
  void ResetService() override { Downloader().Abandon(); }
  std::string FailureCause() const override { return m_downloader ? m_downloader->LastError() : ""; }
  void Dispose() {}

 private:
  void OnCreate() override { Downloader(); }
  void OnUpdate() override { Downloader().Update(); }
  FileDownloader& Downloader();

  std::optional<FileDownloader> m_downloader;
  std::string m_cdnUrl;
  std::string m_ossUrl;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
