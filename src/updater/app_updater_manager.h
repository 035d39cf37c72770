#pragma once

#include "host/scene/component.h"
#include "resources/app_updater_hints.h"
#include "updater/download/download_services.h"
#include "updater/records/app_updater_callbacks.h"
#include "updater/records/app_updater_progress_data.h"
#include "updater/records/app_updater_requester.h"
#include "updater/records/app_version_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The updater as the game sees it. Main thread only.
class AppUpdaterManager {
 public:
  /// Makes the service from the built-in template "AppUpdater"; throws FileNotFoundError without one. The run starts in
  /// the next frame, unless the manual hint is set.
  static void Init();

  // These work before Init too.
  static void AppUpdaterDisposeAppUpdaterService();
  static void AppUpdaterHint(AppUpdaterHintName hintName, int hitVal);
  static AppUpdaterBool GetAppUpdaterHint(AppUpdaterHintName hintName);
  static std::string& ClientUniqueId();
  static bool AppUpdaterIsSucceed();
  static bool IsAllPartialFileUpdateFinish();
  static void AppUpdaterSetStartDownloadCallback(const AppUpdaterStartDownloadCallback&) {}

  /// Chooses between the resumable and the segmented downloader. No effect before Init.
  static void AppUpdaterSetDownloadMode(bool isMultiThread);

  /// Downloads with a component of the game's. Throws when a multi-threaded service is registered already.
  template <std::derived_from<Download::IMTRemoteFileDownloadService> T>
  static void AppUpdaterSetDownloadService() {
    SetDownloadService(&Construct<T, Host::Component>);
  }

  // From here on, a call before Init throws NullReferenceError.

  static void AppUpdaterSetAppUpdaterRequester(std::shared_ptr<IAppUpdaterRequester> requester);
  static void AppUpdaterSetStorageInfoProvider(std::shared_ptr<IStorageInfoProvider> provider);

  // Each replaces the one callback of its kind.
  static void AppUpdaterSetErrorCallback(AppUpdaterErrorCallback callback);
  static void AppUpdaterSetServerMaintenanceCallback(AppUpdaterServerMaintenanceCallback callback);
  static void AppUpdaterSetForceUpdateCallback(AppUpdaterForceUpdateCallback callback);
  static void AppUpdaterSetOnTargetVersionObtainCallback(AppUpdaterOnTargetVersionObtainCallback callback);
  static void AppUpdaterSetPerformCompletedCallback(AppUpdaterPerformCompletedCallback callback);
  static void AppUpdaterSetPartialResCompletedCallback(PartialResCompletedCallback callback);
  static void AppUpdaterSetGetWendrilContentCallback(AppUpdaterGetWendrilContentCallback callback);
  static void AppUpdaterSetStartDownloadMissingResCallback(AppUpdaterStartDownloadMissingResCallback callback);
  static void AppUpdaterSetDownloadMissingResCompleteCallback(AppUpdaterDownloadMissingResCompleteCallback callback);

  static void AppUpdaterBindFileUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter);
  static void AppUpdaterUnBindFileUpdateRuleFilter();
  static void AppUpdaterBindLocalModeUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter);
  static void AppUpdaterUnBindLocalModeUpdateRuleFilter();
  static void AppUpdaterBindEnableDownloadJudger(AppUpdaterEnableDownloadJudge judger);
  static void AppUpdaterUnBindEnableDownloadJudger();

  /// Adds a folder under the persistent root that survives the wipe after a new package.
  static void AppUpdaterSetRetainedDataFolderName(const std::string& name);
  static void SetCalcDiffLanConfigRootFolderName(std::string folder_name);
  /// The language folders whose tables are fetched, separated by commas.
  static void SetConfigLanDataDownLoadFolderName(std::string_view folderNames, bool isClearList);

  // A start abandons the run in progress.
  static void ManualStartAppUpdate();
  static void AppUpdaterStartUpdateAgain();
  static void AppUpdaterStartDownloadPartialDataRes();
  static void AppUpdaterStartPartialResDownload();

  /// Records the target version of the engine resources as installed.
  static void ProcessSaveCurrentConfig();

  /// One object for the life of the service.
  static std::shared_ptr<AppUpdaterProgressData> AppUpdaterGetAppUpdaterProgressData();

  // Each is empty until a run has come far enough.
  static std::optional<AppInfoManifest> AppUpdaterGetAppInfoManifest();
  static std::optional<WendrilConfig> AppUpdaterGetWRConfig();
  static std::optional<std::string> AppUpdaterGetWendrilId();
  static std::optional<std::string> AppUpdaterGetGateEntry();
  static std::optional<std::string> AppUpdaterGetServerUrl();

  // These throw until then.
  static std::optional<WendrilConfig::Server> AppUpdaterGetServerData();
  static std::string AppUpdaterGetAppVersion();
  static void OpenAppStore();

  static std::string AppUpdaterGetChannel();

 private:
  static void SetDownloadService(Factory<Host::Component> make);
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
