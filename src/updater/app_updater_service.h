#pragma once

#include "host/scene/component.h"
#include "updater/run/app_updater_fsm_owner.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The component of the template "AppUpdater": it gives the machine its frames, and starts a run in the first of them
/// unless the manual hint is set. Main thread only.
class AppUpdaterService final : public Host::Component {
 public:
  AppUpdaterContext& Context() { return m_owner->Context; }

  /// A new owner, with a new machine and new data, takes the old one's place; the old run is abandoned where it
  /// stands, and nothing of it is heard.
  void CreateFSMOwner();
  void InitializeComponent() { CreateFSMOwner(); }
  void InitOthers() {}

  void StartUpdate();
  void ManualStartAppUpdate();

  // These two only warn before the first start.
  void StartUpdateAgain();
  void StartDownloadPartialDataRes();

  bool IsSucceed() const { return m_owner->State == AppUpdaterFsmOwner::AppUpdaterState::Done; }

  // Each replaces the one callback of its kind.
  void SetErrorCallback(AppUpdaterErrorCallback callback) { m_owner->SetErrorCallback(std::move(callback)); }
  void SetServerMaintenanceCallback(AppUpdaterServerMaintenanceCallback callback) {
    m_owner->SetServerMaintenanceCallback(std::move(callback));
  }
  void SetForceUpdateCallback(AppUpdaterForceUpdateCallback callback) {
    m_owner->SetForceUpdateCallback(std::move(callback));
  }
  void SetOnTargetVersionObtainCallback(AppUpdaterOnTargetVersionObtainCallback callback) {
    m_owner->SetOnTargetVersionObtainCallback(std::move(callback));
  }
  void SetPerformCompletedCallback(AppUpdaterPerformCompletedCallback callback) {
    m_owner->SetPerformCompletedCallback(std::move(callback));
  }
  void SetPartialResCompletedCallback(PartialResCompletedCallback callback) {
    m_owner->SetPartialResCompletedCallback(std::move(callback));
  }
  void SetGetWendrilContentCallback(AppUpdaterGetWendrilContentCallback callback) {
    m_owner->SetGetWendrilContentCallback(std::move(callback));
  }
  void SetStartDownloadMissingResCallback(AppUpdaterStartDownloadMissingResCallback callback) {
    m_owner->SetStartDownloadMissingResCallback(std::move(callback));
  }
  void SetDownloadMissingResCompleteCallback(AppUpdaterDownloadMissingResCompleteCallback callback) {
    m_owner->SetDownloadMissingResCompleteCallback(std::move(callback));
  }

  void SetAppUpdaterRequester(std::shared_ptr<IAppUpdaterRequester> requester) {
    Context().Requester = std::move(requester);
  }
  void SetStorageInfoProvider(std::shared_ptr<IStorageInfoProvider> provider);

  void BindFileUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
    m_owner->BindFileUpdateRuleFilter(std::move(filter));
  }
  void UnBindFileUpdateRuleFilter() { m_owner->UnBindFileUpdateRuleFilter(); }
  void BindEnableDownloadJudger(AppUpdaterEnableDownloadJudge judger) {
    m_owner->BindEnableDownloadJudger(std::move(judger));
  }
  void UnBindEnableDownloadJudger() { m_owner->UnBindEnableDownloadJudger(); }
  void BindLocalModeUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
    m_owner->BindLocalModeUpdateRuleFilter(std::move(filter));
  }
  void UnBindLocalModeUpdateRuleFilter() { m_owner->UnBindLocalModeUpdateRuleFilter(); }

  void SetCalcDiffLanConfigRootFolderName(std::string folder_name) {
    m_owner->SetCalcDiffLanConfigRootFolderName(std::move(folder_name));
  }
  void SetConfigLanDataDownLoadFolderName(std::string_view folderNames, bool isClearList) {
    m_owner->SetConfigLanDataDownLoadFolderName(folderNames, isClearList);
  }
  /// Throws ArgumentError for a blank name.
  void SetRetainedDataFolderName(const std::string& name);

  /// Records the target version and revision of the engine resources in app_info.x.
  void ProcessSaveCurrentConfig() const { m_owner->ProcessSaveCurrentConfig(); }

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  bool HasStarted();

  // Shared so that a call can hold the owner that it runs while a callback replaces it.
  std::shared_ptr<AppUpdaterFsmOwner> m_owner;
  std::shared_ptr<IStorageInfoProvider> m_storageInfoProvider;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
