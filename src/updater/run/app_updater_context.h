#pragma once

#include "host/system/clock.h"
#include "resources/update_res_map.h"
#include "updater/records/app_updater_callbacks.h"
#include "updater/records/app_updater_progress_data.h"
#include "updater/records/app_updater_requester.h"
#include "updater/records/deferred_packs.h"
#include "updater/run/wendril_config_downloader.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

enum class AppUpdateDownloadMode { SingleThread, MultiThread };

/// How rounds of engine resources compare their manifests.
struct ResUpdateConfig {
  ResSyncMode Mode = ResSyncMode::FULL;
  AppUpdaterFileUpdateRuleFilter Filter;
  AppUpdaterFileUpdateRuleFilter LocalModeFilter;
};

/// One round: it takes one kind of resource from one manifest to another.
struct VersionDesc {
  UpdateResourceType Type = UpdateResourceType::UnKnow;
  std::string RemoteMd5;
  std::string LocalMd5;
};

/// The plan of a run.
struct ResUpdateTarget {
  static constexpr int DefaultResVerisonIdx = -1;

  /// Leaves the target revision, which the runs of deferred packs still aim at.
  void Clear();

  std::vector<VersionDesc> VersionDescs;
  int CurrentResVersionIdx = DefaultResVerisonIdx;
  std::string TargetResVersionNum;
};

struct DiskInfo {
  void Clear() { *this = {}; }

  bool IsGetReady = false;
  int AvailableSpace = 0;
  int BusySpace = 0;
  int TotalSpace = 0;
  Host::Clock::Date time;
};

struct ResDownloadAddress {
  /// A manifest in the VMS form names its own; otherwise they are the configured ones.
  static ResDownloadAddress Of(const VersionManifest& remoteManifest);
  void Clear() { *this = {}; }

  std::string cdnUrl;
  std::string ossUrl;
};

/// The data of a run, which the states share.
class StaleDownloadSweep;

class AppUpdaterContext : public ResourcePaths, public RemoteAddresses, public InstalledManifests {
 public:
  /// Forgets the run's progress, error, answer and plan.
  void Clear();

  /// Throws ArgumentOutOfRangeError outside the plan.
  const VersionDesc& GetCurrentVersionDesc() const;
  const std::string& GetCurrentLocalMd5() const { return GetCurrentVersionDesc().LocalMd5; }
  const std::string& GetCurrentRemoteMd5() const { return GetCurrentVersionDesc().RemoteMd5; }
  UpdateResourceType GetCurrentUpdateType() const { return GetCurrentVersionDesc().Type; }
  std::string GetCurrentLocalVersionFileName() const;
  std::string GetCurrentRemoteVersionFileName() const;

  /// True when the plan has no round.
  bool IsNeedUpdate() const { return ResUpdateTarget.VersionDescs.empty(); }
  bool IsUpdateCompleted() const;

  /// The address of a remote manifest; empty while the version service has never named one.
  std::string GetCurrentVerisonFileUrl(FileServerType fileServerType) const;
  std::string GetVmsRemoteVersionFileUrl(FileServerType fileServerType, UpdateResourceType type) const;
  std::string GetManifestUrl(FileServerType fileServerType, UpdateResourceType type, std::string_view version) const;
  static std::string GetStreamingAssetsPath(std::string_view path);

  static std::string GetCurrentLanguageName();
  void FetchDeviceStorageInfo();

  /// Saves app_info.x, with the target revision unless deferred packs are still missing.
  void SaveAppRevision() const;

  /// The stored map; one made from the manifests when that is damaged.
  UpdateResMap LoadUpdateResMap() const;
  /// Starts deleting the files in ExpireResFileList, and then what stopped runs left outside the `retained` folders:
  /// see StaleDownloadSweep, which the caller steps to its end.
  StaleDownloadSweep CleanExpireResFile(std::vector<std::string> retained) const;

  /// Adds a line with the time to the run log.
  void AppendInfo(std::string_view info);
  std::string ToString() const;

  std::string StateName;
  const std::shared_ptr<AppUpdaterProgressData> ProgressData = std::make_shared<AppUpdaterProgressData>();
  /// Once it is set, the next frame ends the run with it.
  AppUpdaterErrorType ErrorType = AppUpdaterErrorType::None;
  std::string ErrorCause;  ///< What made the run fail, when something told; the error callback shows it.
  std::string InfoStringBuilder;
  bool IsFirstRun = true;
  std::optional<Runtime::GetVersionResponseInfo> GetVersionResponseInfo;
  std::shared_ptr<IAppUpdaterRequester> Requester;
  std::optional<Runtime::WendrilConfigDownloader> WendrilConfigDownloader;
  std::shared_ptr<IStorageInfoProvider> StorageInfoProvider;
  Runtime::DiskInfo DiskInfo;
  Runtime::ResUpdateConfig ResUpdateConfig;
  Runtime::ResUpdateTarget ResUpdateTarget;
  AppUpdateDownloadMode DownloadMode = AppUpdateDownloadMode::SingleThread;
  std::string OriginResVersionNum;
  std::vector<std::string> ExpireResFileList;  ///< Replaced files, deleted when the run completes.
  FileDescPtr FilterResInfo;                   ///< The remote manifest's entry for the filter.
  bool IsRecycleCurRemoteManifest = true;
  ResDownloadAddress DownloadAddress;
  PartialFileDescInfoPtr PackOfRun;

  // The run of a deferred pack asks no server for these, so they survive Clear.
  std::optional<ResUpdateDetail> LastUpdateDetail;
  ResDownloadAddress EngineRoundAddress;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
