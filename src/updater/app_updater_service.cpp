#include "updater/app_updater_service.h"

#include "base/text.h"
#include "host/scene/scene_object.h"
#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr LazyLogger<"AppUpdaterService"> kLog;

// Back in the initial state, nothing of the run is heard or goes on.
void Abandon(AppUpdaterFsmOwner& owner) {
  if (!owner.Context.IsFirstRun) owner.StartupFsm();
}

}  // namespace

void AppUpdaterService::OnCreate() {
  Owner().KeepAcrossScenes();
  CreateFSMOwner();
  FilterVersionManifestParser::SetDeferredFileSink({&DeferredPacks::Instance(), &DeferredPacks::Defer});
}

void AppUpdaterService::CreateFSMOwner() {
  const std::shared_ptr<AppUpdaterFsmOwner> old = std::exchange(m_owner, std::make_shared<AppUpdaterFsmOwner>());
  m_owner->CreateFsm();
  AppUpdaterProgressData::Current() = Context().ProgressData;
  if (old) Abandon(*old);
}

void AppUpdaterService::OnFirstFrame() {
  if (!AppUpdaterHints::Instance().ManualPerformAppUpdate) StartUpdate();
}

void AppUpdaterService::OnUpdate() {
  const auto owner = m_owner;
  owner->Update();
}

void AppUpdaterService::OnApplicationFocus(bool hasFocus) {
  const auto owner = m_owner;
  Core::FSM::RoutedMessage message = std::make_unique<Core::FSM::RoutedEventArgs<bool>>(
      static_cast<int>(AppUpdaterInnerEventType::OnApplicationFocus), hasFocus);
  owner->HandleMessage(message);
}

void AppUpdaterService::OnApplicationQuit() {
  const auto owner = m_owner;
  owner->Send(AppUpdaterInnerEventType::OnApplicationQuit);
}

void AppUpdaterService::OnDestroy() {
  if (m_owner) Abandon(*m_owner);
}

void AppUpdaterService::StartUpdate() {
  const auto owner = m_owner;
  owner->StartupFsm();
}

void AppUpdaterService::ManualStartAppUpdate() {
  const auto owner = m_owner;
  owner->StartupFsm();
  owner->ManualStartAppUpdate();
}

bool AppUpdaterService::HasStarted() {
  if (!Context().IsFirstRun) return true;
  kLog->Warn("Please call mathod that name is \"StartUpdate\" , because the appupdater is not running yet!");
  return false;
}

void AppUpdaterService::StartUpdateAgain() {
  const auto owner = m_owner;
  if (HasStarted()) owner->StartUpdateOperationAgain();
}

void AppUpdaterService::StartDownloadPartialDataRes() {
  const auto owner = m_owner;
  if (HasStarted()) owner->StartDownloadPartialDataRes();
}

void AppUpdaterService::SetStorageInfoProvider(std::shared_ptr<IStorageInfoProvider> provider) {
  m_storageInfoProvider = provider;
  Context().StorageInfoProvider = std::move(provider);
}

void AppUpdaterService::SetRetainedDataFolderName(const std::string& name) {
  if (Trim(name).empty()) throw ArgumentError("name");
  kLog->DebugFormat("Set retained data folder name : \"{0}\" .", name);
  m_owner->SetRetainedDataFolderName(name);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
