#pragma once

#include "core/logging/logger.h"
#include "resources/file_desc.h"
#include "updater/records/app_updater_requester.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// Takes one file through its servers: no request when it is present, else a series of attempts on the CDN, and then
/// one on the object storage. Once the run has given up on the CDN (FileServerChoice), the object storage comes
/// first; the states named for the CDN and the object storage stand for the first and the second series.
class DownloadDriver {
 public:
  virtual ~DownloadDriver() = default;

  bool IsWorking() const { return m_state != InnerState::Idle; }
  bool IsDone() const { return m_state == InnerState::DownloadFailure || m_state == InnerState::DownloadSuccess; }
  std::string GetRemoteResFileUrl(std::string_view fileName, FileServerType fileServerType) const;
  void OnStartDownloadFromCDN();

 protected:
  enum class InnerState {
    Idle,
    StartDownloadFromCDN,
    DownloadingFromCDN,
    StartDownloadFromOSS,
    DownloadingFromOSS,
    DownloadFailure,
    DownloadSuccess,
  };

  explicit DownloadDriver(ILogger& log) : m_log(log) {}

  /// Main thread only. Ends in failure at once for a file that would lie outside the persistent root, with its local
  /// name or with its temporary one, which is its local one without folder and extension, and then `suffix`. Leaves
  /// the look at the disk to IsPresent.
  void Prepare(const FileDesc& file, std::string cdnUrl, std::string ossUrl, std::string_view suffix);

  /// Whether the prepared file is in place with its digest already, which is then logged. Any thread: it hashes the
  /// file, so the main thread leaves it to another.
  bool IsPresent() const;

  /// Starts the series that is due, if any.
  void Advance();
  void OnDownloadCompleted(bool result, bool tryOss);
  virtual void StartSeries(const std::string& url) = 0;

  InnerState m_state = InnerState::Idle;
  FileDesc m_file;
  std::string m_localPath;
  std::string m_temporaryName;
  std::string m_cdnUrl;
  std::string m_ossUrl;
  FileServerType m_first = FileServerType::CDN;  ///< Of the file in flight.

 private:
  ILogger& m_log;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
