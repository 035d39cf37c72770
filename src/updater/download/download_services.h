#pragma once

#include "base/delegate.h"
#include "resources/file_desc.h"

// The two ways in which the updater has files fetched. Each file ends in exactly one callback, on the main thread:
// true once it lies verified at its local path, false when both servers failed.
namespace Tessaroc::AppUpdaterLib::Runtime::Download {

using FileDownloadCallBack = Delegate<void(bool result)>;
using MTFileDownloadCallback = Delegate<void(bool result, const FileDescPtr& handle)>;
using FileStartDownload = Delegate<void(const FileDescPtr& handle)>;

/// One file at a time.
class IRemoteFileDownloadService {
 public:
  virtual ~IRemoteFileDownloadService() = default;
  virtual void SetDownloadCallBack(FileDownloadCallBack callback) = 0;
  virtual void SetRemoteAddress(std::string cdnUrl, std::string ossUrl) = 0;

  /// Ignored while another file is in flight. The callback may start the next.
  virtual void StartDownload(const FileDesc& fileDesc) = 0;

  /// Abandons the file in flight, which then never reports.
  virtual void ResetService() = 0;

  /// Why the last file that failed did, such as a full disk; empty when that is not known.
  virtual std::string FailureCause() const { return {}; }
};

/// A whole list at once.
class IMTRemoteFileDownloadService {
 public:
  virtual ~IMTRemoteFileDownloadService() = default;
  virtual void SetDownloadCallBack(MTFileDownloadCallback callback) = 0;
  virtual void SetRemoteAddress(std::string cdnUrl, std::string ossUrl) = 0;

  /// A file's start may be reported after its end.
  virtual void SetStartCallback(FileStartDownload callback) = 0;

  /// Abandons the previous list, whose files then never report.
  virtual void StartDownload(std::shared_ptr<FileDescList> fileDescs) = 0;

  /// Abandons the list, and empties it.
  virtual void ResetService() = 0;

  /// Whether every file of the list has succeeded.
  virtual bool IsDownloadCompleted() const = 0;

  /// Why the last file that failed did, such as a full disk; empty when that is not known.
  virtual std::string FailureCause() const { return {}; }
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
