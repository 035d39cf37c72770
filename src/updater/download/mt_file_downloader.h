#pragma once

#include "resources/app_updater_config.h"
#include "updater/download/download_driver.h"
#include "updater/download/download_services.h"
#include "updater/download/mt_http_download_component.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {

/// Serves one file: PreDownload on the main thread, then Download on a worker, which looks for the file on the disk
/// first.
class MTFileDownloader final : public Runtime::Download::DownloadDriver {
 public:
  /// Main thread. The first one reads the updater's configuration.
  explicit MTFileDownloader(std::unique_ptr<IMTHttpDownloadComponent> downloadCore);

  /// Any thread, once a downloader has been made.
  static const Runtime::AppUpdaterConfig& AppUpdaterConfig();

  /// The callback runs once, on the worker, with a copy of the entry.
  void SetDownloadCallback(Runtime::Download::MTFileDownloadCallback callback) { m_callback = std::move(callback); }

  void PreDownload(const FileDesc& fileDesc, std::string cdnUrl, std::string ossUrl);

  /// Returns once the file has succeeded or failed.
  void Download();
  void Update();

  bool IsSucceed() const { return m_state == InnerState::DownloadSuccess; }
  float GetProgress() const { return m_core->GetProgress(); }
  std::string LastError() const { return m_core->LastError(); }

 private:
  void StartSeries(const std::string& url) override;

  std::unique_ptr<IMTHttpDownloadComponent> m_core;
  Runtime::Download::MTFileDownloadCallback m_callback;
  bool m_reported = false;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
