#pragma once

#include "core/fsm/state_machine.h"
#include "host/system/console.h"
#include "updater/records/res_manifest_parsers.h"
#include "updater/run/app_updater_context.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The messages of the updater's machine.
BOOST_DEFINE_ENUM_CLASS(AppUpdaterInnerEventType, PerformAppUpdate, StartPerformResUpdateOperation,
                        StartPerformResPartialUpdateOperation, FilterResManifestRequestCompleted,
                        OnCurrentResUpdateCompleted, PerformResUpdateOperation, PerformPartialResUpdateOperation,
                        OnApplicationFocus, OnApplicationQuit)

/// Holds all that a run needs: its data, the game's callbacks and filters, the shared loader and the state machine.
class AppUpdaterFsmOwner final : public Core::FSM::IFSMOwner<> {
 public:
  enum class AppUpdaterState { Idle, Runing, Maintenance, ForceUpdate, Error, Done };

  struct AppUpdaterCallBacks {
    AppUpdaterErrorCallback ErrorCallback;
    AppUpdaterServerMaintenanceCallback ServermaintenanceCallback;
    AppUpdaterForceUpdateCallback ForceUpdateCallback;
    AppUpdaterOnTargetVersionObtainCallback OnTargetVersionObtainCallback;
    AppUpdaterPerformCompletedCallback PerformCompletedCallback;
    AppUpdaterGetWendrilContentCallback GetWendrilContentCallback;
    AppUpdaterStartDownloadMissingResCallback StartDownloadMissingResCallback;
    AppUpdaterDownloadMissingResCompleteCallback DownloadMissingResCompleteCallback;
    Runtime::PartialResCompletedCallback PartialResCompletedCallback;
  };

  /// Throws NullReferenceError before CreateFsm.
  Core::FSM::StateMachine<AppUpdaterFsmOwner>& FSM() const;
  /// Makes a new machine, without a state. The old one's states are abandoned where they stand.
  void CreateFsm();
  void Init() { CreateFsm(); }
  void InitializeFsm();

  /// Steps the loader, then the machine when there is one.
  void Update();

  bool HandleMessage(Core::FSM::RoutedMessage& msg);
  void Send(AppUpdaterInnerEventType message);

  template <class T>
  void ChangeState() {
    const auto machine = m_machine;  // A state that is entered may replace the machine.
    FSM().ChangeState<T>();
  }

  /// Begins a run in the initial state, abandoning any other with its loads, downloads and data.
  void StartupFsm();
  void ManualStartAppUpdate();
  void StartUpdateOperationAgain();
  void StartDownloadPartialDataRes();

  /// Abandons the run's loads and downloads, and clears its data.
  void Clear();

  /// Does a piece of the present run. An exception from it is logged and fails that run with `error`, its text the
  /// cause, unless the run already has a code.
  template <class Work>
  void Guarded(Work&& work, AppUpdaterErrorType error = AppUpdaterErrorType::Unknow) {
    const int run = m_run;
    try {
      work();
    } catch (const std::exception& exception) {
      OnException(exception, run, error);
    }
  }

  /// Records the target version and revision of the engine resources in app_info.x.
  void ProcessSaveCurrentConfig() const;

  // The parsers of the rounds of each kind, one for the process.
  static const Runtime::MorvaResManifestParser& MorvaManifestParser();
  static const Runtime::DataResManifestParser& DataResManifestParser();
  /// Throws ArgumentError for a type that has no rounds.
  static const BaseResManifestParser& GetResManifestParserByType(UpdateResourceType type);

  void SetConfigLanDataDownLoadFolderName(std::string_view folderNames, bool isClearList);
  void SetCalcDiffLanConfigRootFolderName(std::string folder_name) {
    CalcDiffLanConfigRootFolderName = std::move(folder_name);
  }
  /// Appends as it is: the service checks the name.
  void SetRetainedDataFolderName(std::string name) { RetainedDataFolderNameList.push_back(std::move(name)); }

  void BindFileUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) { FileUpdateRuleFilter = std::move(filter); }
  void UnBindFileUpdateRuleFilter() { FileUpdateRuleFilter = {}; }
  void BindEnableDownloadJudger(AppUpdaterEnableDownloadJudge judger) { EnableDownloadJudger = std::move(judger); }
  void UnBindEnableDownloadJudger() { EnableDownloadJudger = {}; }
  void BindLocalModeUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
    LocalModeUpdateRuleFilter = std::move(filter);
  }
  void UnBindLocalModeUpdateRuleFilter() { LocalModeUpdateRuleFilter = {}; }
  void BindLanDataTableUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
    LanDataTableUpdateRuleFilter = std::move(filter);
  }
  void UnBindLanDataTableUpdateRuleFilter() { LanDataTableUpdateRuleFilter = {}; }

  // Each replaces the one callback of its kind.
  void SetErrorCallback(AppUpdaterErrorCallback callback) { CallBacks.ErrorCallback = std::move(callback); }
  void SetServerMaintenanceCallback(AppUpdaterServerMaintenanceCallback callback) {
    CallBacks.ServermaintenanceCallback = std::move(callback);
  }
  void SetForceUpdateCallback(AppUpdaterForceUpdateCallback callback) {
    CallBacks.ForceUpdateCallback = std::move(callback);
  }
  void SetOnTargetVersionObtainCallback(AppUpdaterOnTargetVersionObtainCallback callback) {
    CallBacks.OnTargetVersionObtainCallback = std::move(callback);
  }
  void SetPerformCompletedCallback(AppUpdaterPerformCompletedCallback callback) {
    CallBacks.PerformCompletedCallback = std::move(callback);
  }
  void SetPartialResCompletedCallback(Runtime::PartialResCompletedCallback callback) {
    CallBacks.PartialResCompletedCallback = std::move(callback);
  }
  void SetGetWendrilContentCallback(AppUpdaterGetWendrilContentCallback callback) {
    CallBacks.GetWendrilContentCallback = std::move(callback);
  }
  void SetStartDownloadMissingResCallback(AppUpdaterStartDownloadMissingResCallback callback) {
    CallBacks.StartDownloadMissingResCallback = std::move(callback);
  }
  void SetDownloadMissingResCompleteCallback(AppUpdaterDownloadMissingResCompleteCallback callback) {
    CallBacks.DownloadMissingResCompleteCallback = std::move(callback);
  }

  // The first four end a run and set State. An exception from the game's callback is logged and changes nothing.
  void OnErrorCallback(AppUpdaterErrorType errorType, const std::string& desc);
  void OnMaintenanceCallBack(std::optional<WendrilConfig::MaintenanceInfo> info);
  void OnForceUpdateCallBack(std::optional<WendrilConfig::UpdateDataInfo> info);
  void OnCompletedCallback(const AppUpdateCompleteInfo& info);
  void OnnTargetVersionObtainCallback(const std::string& version);
  void OnGetWendrilContentCallback(const std::string& content);
  void OnStartDownloadMissingResCallback(uint64_t size, uint64_t count);
  void OnDownloadMissingResCompleteCallback();

  /// This callback records the version after the last pack, so its exception does fail the run.
  void OnDownloadPartialResCompletedCallback() const { CallBacks.PartialResCompletedCallback(); }

  AppUpdaterState State = AppUpdaterState::Idle;
  AppUpdaterCallBacks CallBacks;
  AppUpdaterFileUpdateRuleFilter FileUpdateRuleFilter;
  AppUpdaterFileUpdateRuleFilter LocalModeUpdateRuleFilter;
  AppUpdaterFileUpdateRuleFilter LanDataTableUpdateRuleFilter;
  AppUpdaterEnableDownloadJudge EnableDownloadJudger;
  std::vector<std::string> RetainedDataFolderNameList;  ///< These survive a wipe of the persistent root.
  std::vector<std::string> CalcDiffLanConfigFolderNameList;
  std::string CalcDiffLanConfigRootFolderName = "lang";
  HttpRequest Request;
  AppUpdaterContext Context;

 private:
  void OnException(const std::exception& exception, int run, AppUpdaterErrorType error);

  // Shared so that a step can hold the machine that runs it while a callback replaces it.
  std::shared_ptr<Core::FSM::StateMachine<AppUpdaterFsmOwner>> m_machine;
  int m_run = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
