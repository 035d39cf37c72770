#include "updater/run/app_updater_fsm_owner.h"

#include "base/errors.h"
#include "base/text.h"
#include "resources/app_updater_hints.h"
#include "resources/file_server_choice.h"
#include "resources/pending_saves.h"
#include "updater/download/download_services.h"
#include "updater/download/service_lookup.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/sequencing_states.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr LazyLogger<"AppUpdaterFsmOwner"> kLog;

void Notify(const auto& callback, const auto&... arguments) {
  Host::Console::Guard([&] { callback(arguments...); });
}

// Runs `settle`; on a failed save, puts the record in memory back to what the disk holds before throwing on.
auto SettleSaves(auto&& settle) {
  try {
    return settle();
  } catch (const IoError&) {
    Host::Console::Guard([] { AppVersionManager::ReloadAppInfo(); });
    throw;
  }
}

}  // namespace

Core::FSM::StateMachine<AppUpdaterFsmOwner>& AppUpdaterFsmOwner::FSM() const {
  if (!m_machine) throw NullReferenceError("the updater's machine is not made yet");
  return *m_machine;
}

void AppUpdaterFsmOwner::CreateFsm() {
  m_machine = std::make_shared<Core::FSM::StateMachine<AppUpdaterFsmOwner>>(*this);
}

void AppUpdaterFsmOwner::InitializeFsm() {
  const auto machine = m_machine;
  FileServerChoice::Instance().Clear();
  FSM().SetCurrentState<AppUpdateInitState>();
  FSM().SetGlobalState<AppUpdaterGlobalState>();
}

void AppUpdaterFsmOwner::Update() {
  // What a state saved is on the disk before the run goes on; a failed save fails the run from here.
  bool saved = false;
  Guarded([&] { saved = SettleSaves([] { return PendingSaves::Settle(); }); });
  if (!saved) return;
  Guarded([&] { Request.Update(); });
  if (const auto machine = m_machine) Guarded([&] { machine->Update(); });
}

bool AppUpdaterFsmOwner::HandleMessage(Core::FSM::RoutedMessage& msg) {
  const auto machine = m_machine;
  return FSM().HandleMessage(msg);
}

void AppUpdaterFsmOwner::Send(AppUpdaterInnerEventType message) {
  Core::FSM::RoutedMessage args = std::make_unique<Core::FSM::RoutedEventArgs<>>(static_cast<int>(message));
  HandleMessage(args);
}

void AppUpdaterFsmOwner::StartupFsm() {
  if (Context.IsFirstRun) {
    InitializeFsm();
    Context.IsFirstRun = false;
  } else {
    Clear();
    ChangeState<AppUpdateInitState>();
  }
}

void AppUpdaterFsmOwner::ManualStartAppUpdate() {
  Guarded([&] { Send(AppUpdaterInnerEventType::PerformAppUpdate); });
}

void AppUpdaterFsmOwner::StartUpdateOperationAgain() {
  StartupFsm();
  if (AppUpdaterHints::Instance().ManualPerformAppUpdate) ManualStartAppUpdate();
}

void AppUpdaterFsmOwner::StartDownloadPartialDataRes() {
  Clear();
  Guarded([&] { Send(AppUpdaterInnerEventType::StartPerformResPartialUpdateOperation); });
}

void AppUpdaterFsmOwner::Clear() {
  ++m_run;
  PendingSaves::Detach();
  Request.Clear();
  if (const auto service = Download::FindService<Download::IRemoteFileDownloadService>()) service->ResetService();
  if (const auto service = Download::FindService<Download::IMTRemoteFileDownloadService>()) service->ResetService();
  Context.Clear();
  FileServerChoice::Instance().Clear();
}

void AppUpdaterFsmOwner::OnException(const std::exception& exception, int run, AppUpdaterErrorType error) {
  // The state whose step failed writes it, in its own logger's name.
  const auto state = m_machine ? m_machine->CurrentState() : nullptr;
  (state ? &OrSilent(state->Logger()) : kLog.operator->())->ErrorFormat("Error stackTrace : {0}", exception);
  if (run != m_run || Context.ErrorType != AppUpdaterErrorType::None) return;
  Context.ErrorType = error;
  Context.ErrorCause = exception.what();  // A file's failure names the path and the reason.
}

void AppUpdaterFsmOwner::ProcessSaveCurrentConfig() const {
  const std::optional<AppInfoManifest>& target = AppVersionManager::TargetAppInfo();
  if (!target) throw NullReferenceError("no version check has named a target yet");
  MorvaManifestParser().WriteToAppInfo(target->morvaDataResVersion, Context.ResUpdateTarget.TargetResVersionNum);
  // The game's call returns once the record is on the disk, and throws if it is not.
  SettleSaves([] { PendingSaves::Finish(); });
}

const MorvaResManifestParser& AppUpdaterFsmOwner::MorvaManifestParser() { return Global<MorvaResManifestParser>(); }

const DataResManifestParser& AppUpdaterFsmOwner::DataResManifestParser() {
  return Global<Runtime::DataResManifestParser>();
}

const BaseResManifestParser& AppUpdaterFsmOwner::GetResManifestParserByType(UpdateResourceType type) {
  if (type == UpdateResourceType::NormalResource) return MorvaManifestParser();
  if (type == UpdateResourceType::TableData) return DataResManifestParser();
  throw ArgumentError(Format("UpdateResourceType : {0}", type));
}

void AppUpdaterFsmOwner::SetConfigLanDataDownLoadFolderName(std::string_view folderNames, bool isClearList) {
  if (isClearList) CalcDiffLanConfigFolderNameList.clear();
  for (const std::string_view name : Split(folderNames, ',')) CalcDiffLanConfigFolderNameList.emplace_back(name);
}

void AppUpdaterFsmOwner::OnErrorCallback(AppUpdaterErrorType errorType, const std::string& desc) {
  State = AppUpdaterState::Error;
  Notify(CallBacks.ErrorCallback, errorType, desc);
}

void AppUpdaterFsmOwner::OnMaintenanceCallBack(std::optional<WendrilConfig::MaintenanceInfo> info) {
  State = AppUpdaterState::Maintenance;
  Notify(CallBacks.ServermaintenanceCallback, info);
}

void AppUpdaterFsmOwner::OnForceUpdateCallBack(std::optional<WendrilConfig::UpdateDataInfo> info) {
  State = AppUpdaterState::ForceUpdate;
  Notify(CallBacks.ForceUpdateCallback, info);
}

void AppUpdaterFsmOwner::OnCompletedCallback(const AppUpdateCompleteInfo& info) {
  State = AppUpdaterState::Done;
  Notify(CallBacks.PerformCompletedCallback, info);
}

void AppUpdaterFsmOwner::OnnTargetVersionObtainCallback(const std::string& version) {
  Notify(CallBacks.OnTargetVersionObtainCallback, version);
}

void AppUpdaterFsmOwner::OnGetWendrilContentCallback(const std::string& content) {
  Notify(CallBacks.GetWendrilContentCallback, content);
}

void AppUpdaterFsmOwner::OnStartDownloadMissingResCallback(uint64_t size, uint64_t count) {
  Notify(CallBacks.StartDownloadMissingResCallback, size, count);
}

void AppUpdaterFsmOwner::OnDownloadMissingResCompleteCallback() {
  Notify(CallBacks.DownloadMissingResCompleteCallback);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
