/*
 * Begins an update run, moves it from round to round and ends it, as states of one machine that
 * share their data through the context. The initial state leads to the fetch of the configuration,
 * or straight to the final state when updating is skipped. The global state advances the round
 * index on each round message and either starts that round or enters the closing states. The
 * completed state works through its stages over several frames before the final state reports
 * success; the failure state reports the recorded error instead.
 */
#include "updater/run/sequencing_states.h"

#include "resources/app_updater_config.h"
#include "resources/resource_paths.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/app_update_get_wendril_config_state.h"
#include "updater/run/stale_downloads.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

// In the manual mode this message is the only way on, since Step then does nothing.
bool AppUpdateInitState::OnMessage(AppUpdaterFsmOwner&, Core::FSM::RoutedMessage& eventArgs) {
  if (TypeOf(eventArgs) != Message::PerformAppUpdate) return false;
  PerformAppUpdate();
  return true;
}

void AppUpdateInitState::Step() {
  if (!Hints().ManualPerformAppUpdate) PerformAppUpdate();
}

void AppUpdateInitState::PerformAppUpdate() {
  Owner().State = AppUpdaterFsmOwner::AppUpdaterState::Runing;
  // A skipped run still goes through the final state, so that the owner gets its completion
  // callback.
  if (AppUpdaterConfigManager::AppUpdaterConfig().skipAppUpdater) return Owner().ChangeState<AppUpdateFinalState>();
  Owner().ChangeState<AppUpdateGetWendrilConfigState>();
}

bool AppUpdaterGlobalState::OnMessage(AppUpdaterFsmOwner&, Core::FSM::RoutedMessage& eventArgs) {
  Log().DebugFormat("AppUpdater receive msg , type : {0}", TypeOf(eventArgs));
  switch (TypeOf(eventArgs)) {
    case Message::StartPerformResUpdateOperation:
    case Message::OnCurrentResUpdateCompleted:
      CheckResUpdateWasDone();
      return true;
    case Message::StartPerformResPartialUpdateOperation:
      StartPartialRun();
      return true;
    default:
      return false;
  }
}

// The index moves before the test, so the message that starts the operation and the one that ends
// a round are handled alike. Each call counts as one round: a message sent twice would skip one.
void AppUpdaterGlobalState::CheckResUpdateWasDone() {
  ++Context().ResUpdateTarget.CurrentResVersionIdx;
  if (Context().IsUpdateCompleted()) return EnterClosingStates();
  PerformNextResUpdateOperation();
}

void AppUpdaterGlobalState::StartPartialRun() {
  if (!AppUpdaterConfigManager::AppUpdaterConfig().skipAppUpdater) {
    return Owner().ChangeState<AppUpdatePartialDataDownloadState>();
  }
  Log().Warn("You can't download partial data resources, because current runing mode will skip appupdate operation!");
  EnterClosingStates();
}

void AppUpdatePartialDataDownloadState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  // A partial run comes here without passing through AppUpdateInitState, so the running state is
  // set here too.
  owner.State = AppUpdaterFsmOwner::AppUpdaterState::Runing;
  BaseAppUpdaterFunctionalState::Enter(owner, args);
}

void AppUpdatePartialDataDownloadState::StartUpdateRes() {
  Log().Info("Start to check update resource !");
  const std::string& installed = AppVersionManager::RequireAppInfo().morvaDataResVersion;
  // Both versions are the installed one, since a deferred pack adds files to the installed release
  // and does not move to another.
  Context().ResUpdateTarget.VersionDescs = {{UpdateResourceType::NormalResource, installed, installed}};
  ++Context().ResUpdateTarget.CurrentResVersionIdx;
  // UpdateRoundState recognises a pack round by this mode, together with the partial download
  // hint.
  Context().ResUpdateConfig.Mode = ResSyncMode::SUB_GROUP;
  Context().ResUpdateConfig.Filter = Owner().FileUpdateRuleFilter;
  PerformNextResUpdateOperation();
}

void AppUpdateCompletedState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  // Whatever a visit that was cut short left is dropped, so each entry begins at the first stage.
  m_map.reset();
  m_sweep.reset();
  m_step = InnerState::StartLoadResManifest;
}

void AppUpdateCompletedState::Step() {
  // The step becomes Waiting before the stage runs, so frames that come during a background read
  // do nothing. Each stage, or its callback, must therefore set the next step itself, or the state
  // stands still.
  switch (std::exchange(m_step, InnerState::Waiting)) {
    case InnerState::StartLoadResManifest:
      return LoadManifests(UpdateResourceType::NormalResource, nullptr,
                           [this] { m_step = InnerState::StartLoadDataManifest; });
    case InnerState::StartLoadDataManifest:
      return LoadManifests(UpdateResourceType::TableData, nullptr, [this] { m_step = InnerState::SaveRevision; });
    case InnerState::SaveRevision:
      return SaveRevision();
    case InnerState::MapTables:
      m_map->AddDifference(Context().BuiltInDataManifest, Context().LocalDataManifest);
      m_step = InnerState::StoreMap;
      return;
    case InnerState::StoreMap:
      return StoreMap();
    case InnerState::Sweep:
      return Sweep();
    case InnerState::UpdateCompleted:
      return ReadAside<std::optional<UpdateResMap>>(
          Unknow, [path = UpdateResMapParser::StoredPath()] { return UpdateResMapParser::ReadStored(path); },
          [this](std::optional<UpdateResMap> stored) {
            UpdateResMapParser::UseUpdateResMap(std::move(stored), Context());
            OnAppUpdateCompleted();
          });
    case InnerState::Waiting:
      return;
  }
}

// Only begins the map, with the resource manifests; the table manifests follow in the next step,
// and the revision itself is saved at the end of Sweep.
void AppUpdateCompletedState::SaveRevision() {
  // The map is made anew from the four manifests, as RegenUpdateResMap makes it.
  m_map.emplace().AddDifference(Context().BuiltInResManifest, Context().LocalResManifest);
  m_step = InnerState::MapTables;
}

void AppUpdateCompletedState::StoreMap() {
  // Stored before the sweep starts, so the new map takes the old one's place before the replaced
  // files go.
  std::exchange(m_map, std::nullopt)->Store();
  m_step = InnerState::Sweep;
}

void AppUpdateCompletedState::Sweep() {
  // Step has just set Waiting, so the stage names itself again to get another frame. The first
  // call only builds the sweep, and each later one does a share.
  m_step = InnerState::Sweep;
  if (!m_sweep) {
    // The expired files go first.
    m_sweep.emplace(Context().CleanExpireResFile(Owner().RetainedDataFolderNameList));
    return;
  }
  if (!m_sweep->Step(Log())) return;
  m_sweep.reset();
  // Saved only after the last share, so a run cut short during the sweep leaves the revision
  // unrecorded.
  Context().SaveAppRevision();
  Context().ProgressData->Progress = 1;
  m_step = InnerState::UpdateCompleted;
}

void AppUpdateCompletedState::OnAppUpdateCompleted() {
  // Before the completion callback, which may start another run and so clear the context.
  DeferredPacks::Instance().justFetched = Context().PackOfRun;
  Owner().ChangeState<AppUpdateFinalState>();
  if (Hints().EnablePartialDownLoad) Owner().OnDownloadPartialResCompletedCallback();
}

void AppUpdateFinalState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  AppUpdateCompleteInfo info;
  if (const auto& answer = Context().GetVersionResponseInfo; answer && answer->update_detail) {
    info.ResUpdateExt = answer->update_detail->Ext;
    // Tests for a difference, not for a rise: going from 5 to 4 counts as updated just as 4 to 5
    // does.
    info.VersionUpdated = Context().ResUpdateTarget.TargetResVersionNum != Context().OriginResVersionNum;
  }
  owner.OnCompletedCallback(info);
}

void AppUpdateFailureState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  const AppUpdaterErrorType error = Context().ErrorType;
  if (error == None) throw InvalidOperationError(ToText(error));
  // With a configuration at hand, an unreachable server is reported as a forced update carrying
  // that configuration's data, and the error callback is not called.
  if (error == WendrilConfigServersIsUnReachable && AppVersionManager::WRConfig()) {
    return owner.OnForceUpdateCallBack(AppVersionManager::WRConfig()->UpdateData);
  }
  const std::string& cause = Context().ErrorCause;
  const std::string text = ErrorTypeHelper::GetErrorString(error);
  owner.OnErrorCallback(error, cause.empty() ? text : Format("{0} ({1})", text, cause));
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
