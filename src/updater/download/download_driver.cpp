/*
 * Decides which server a file is asked from and when it is done. Prepare sets the names and the
 * first state, Advance starts whichever series is due, and OnDownloadCompleted turns its result
 * into the next state. A failed first series therefore leads to the second only at the next
 * Advance, not within the callback.
 */
#include "updater/download/download_driver.h"

#include <climits>

#include "base/file.h"
#include "base/text.h"
#include "resources/assets_file_system.h"
#include "resources/file_server_choice.h"
#include "resources/resource_paths.h"
#include "updater/download/attempt_series.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {
namespace {

// A name that the file system refuses would fail only at the end of each attempt, behind a finished temporary file.
bool IsStorable(std::string_view name) {
  // The limit holds for each folder or file name in the path, not for the path as a whole.
  return std::ranges::all_of(Split(name, '/'), [](std::string_view part) { return part.size() <= NAME_MAX; });
}

}  // namespace

std::string DownloadDriver::GetRemoteResFileUrl(std::string_view fileName, FileServerType fileServerType) const {
  return Format("{0}/{1}", fileServerType == FileServerType::CDN ? m_cdnUrl : m_ossUrl, fileName);
}

void DownloadDriver::Prepare(const FileDesc& file, std::string cdnUrl, std::string ossUrl, std::string_view suffix) {
  m_file = file;
  m_cdnUrl = std::move(cdnUrl);
  m_ossUrl = std::move(ossUrl);
  const std::string localName = ResourcePaths::GetUpdateFileRelativeLocalPath(file);
  m_localPath = AssetsFileSystem::RootFolder() + "/" + localName;
  m_temporaryName = NameWithoutExtension(localName).append(suffix);

  // A refused file goes straight to DownloadFailure: IsDone is true at once, and Advance starts
  // nothing. PATH_MAX counts the terminating zero, so a path of exactly that length is refused
  // too.
  if (!StaysInsideFolder(localName) || !StaysInsideFolder(m_temporaryName)) {
    m_log.ErrorFormat("The file that name is \"{0}\" would lie outside the resource folder.", file.N);
    m_state = InnerState::DownloadFailure;
  } else if (!IsStorable(localName) || !IsStorable(m_temporaryName) || m_localPath.size() >= PATH_MAX) {
    m_log.ErrorFormat("The file that name is \"{0}\" is too long to be stored.", file.N);
    m_state = InnerState::DownloadFailure;
  } else {
    m_state = InnerState::StartDownloadFromCDN;
  }
}

bool DownloadDriver::IsPresent() const {
  if (Md5OfFile(m_localPath) != m_file.H) return false;
  m_log.InfoFormat("The file that path is \"{0}\" is already downloaded.", m_localPath);
  return true;
}

void DownloadDriver::Advance() {
  if (m_state == InnerState::StartDownloadFromCDN) return OnStartDownloadFromCDN();
  if (m_state != InnerState::StartDownloadFromOSS) return;
  // Whichever server did not come first. If the object storage did, this series asks the CDN,
  // though its state is named DownloadingFromOSS.
  const FileServerType second = m_first == FileServerType::CDN ? FileServerType::OSS : FileServerType::CDN;
  if (second == FileServerType::OSS) m_log.Debug("Start download file form oss .");
  // Set before the series starts, so a result that came at once would find the right state and not
  // be overwritten.
  m_state = InnerState::DownloadingFromOSS;
  StartSeries(GetRemoteResFileUrl(m_file.GetRNUTF8(), second));
}

void DownloadDriver::OnStartDownloadFromCDN() {
  // Asked once for each file and kept in m_first, so the second series goes to the other server
  // even if the choice changes meanwhile.
  const bool ossFirst = FileServerChoice::Instance().AsksObjectStorageFirst(m_cdnUrl, m_ossUrl);
  m_first = ossFirst ? FileServerType::OSS : FileServerType::CDN;
  m_state = InnerState::DownloadingFromCDN;
  StartSeries(GetRemoteResFileUrl(m_file.GetRNUTF8(), m_first));
}

void DownloadDriver::OnDownloadCompleted(bool result, bool tryOss) {
  if (result) {
    m_state = InnerState::DownloadSuccess;
  } else if (m_state == InnerState::DownloadingFromCDN && tryOss) {
    // Only the first series can lead here. A failure of the second, or one without `tryOss`, ends
    // the file.
    m_state = InnerState::StartDownloadFromOSS;
  } else {
    m_state = InnerState::DownloadFailure;
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
