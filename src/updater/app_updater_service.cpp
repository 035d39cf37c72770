#include "updater/app_updater_service.h"

#include "base/text.h"
#include "host/scene/scene_object.h"
#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"AppUpdaterService"> kLog;

void AppUpdaterService::OnCreate() {
  Owner().KeepAcrossScenes();
  AppUpdaterProgressData::Current() = Context().ProgressData;
  FilterVersionManifestParser::SetDeferredFileSink({&DeferredPacks::Instance(), &DeferredPacks::Defer});
}

void AppUpdaterService::OnFirstFrame() {
  if (!AppUpdaterHints::Instance().ManualPerformAppUpdate) StartUpdate();
}

void AppUpdaterService::OnApplicationFocus(bool focused) {
  Core::FSM::RoutedEventArgs<bool> message(static_cast<int>(AppUpdaterInnerEventType::OnApplicationFocus), focused);
  m_owner.HandleMessage(message);
}

void AppUpdaterService::OnDestroy() {
  // Back in the initial state, nothing of the run is heard or goes on.
  if (!Context().IsFirstRun) m_owner.StartupFsm();
}

void AppUpdaterService::ManualStartAppUpdate() {
  m_owner.StartupFsm();
  m_owner.ManualStartAppUpdate();
}

bool AppUpdaterService::HasStarted() {
  if (!Context().IsFirstRun) return true;
  kLog->Warn("Please call mathod that name is \"StartUpdate\" , because the appupdater is not running yet!");
  return false;
}

void AppUpdaterService::StartUpdateAgain() {
  if (HasStarted()) m_owner.StartUpdateOperationAgain();
}

void AppUpdaterService::StartDownloadPartialDataRes() {
  if (HasStarted()) m_owner.StartDownloadPartialDataRes();
}

void AppUpdaterService::SetRetainedDataFolderName(const std::string& name) {
  if (Trim(name).empty()) throw ArgumentError("name");
  kLog->DebugFormat("Set retained data folder name : \"{0}\" .", name);
  m_owner.RetainedDataFolderNameList.push_back(name);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
