#include "updater/app_updater_manager.h"

#include "host/scene/asset_files.h"
#include "host/scene/built_in_resources.h"
#include "host/system/platform.h"
#include "resources/app_updater_config.h"
#include "updater/app_updater_service.h"
#include "updater/download/mt_remote_file_download_service.h"
#include "updater/download/remote_file_download_service.h"
#include "updater/download/service_lookup.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Download::IMTRemoteFileDownloadService;
using Download::IRemoteFileDownloadService;
using Manager = AppUpdaterManager;
using ServiceLocation::Runtime::ServiceContainer;
using ServiceLocation::Runtime::ServiceLocator;

constexpr LazyLogger<"AppUpdaterManager"> kLog;
constexpr const char* kTemplateName = "AppUpdater";
constexpr const char* kDownloadObjectName = "RemoteFileDownloadService";

struct Facade {
  bool initialized = false;
  Host::Ref<AppUpdaterService> service;
  Host::Ref<Host::SceneObject> downloadObject;
  std::string clientUniqueId;
};

Facade& TheFacade() { return Global<Facade>(); }

void CheckInitialized(const char* operation) {
  if (TheFacade().initialized) return;
  throw NullReferenceError(
      Format("Your want to use \"AppUpdaterManager\" that not initialized ! Call method :  \"{0}\" .", operation));
}

AppUpdaterService& ServiceFor(const char* operation) {
  CheckInitialized(operation);
  return *TheFacade().service;
}

template <class Interface, class Component>
void UseDownloadComponent() {
  Host::SceneObject& object = *TheFacade().downloadObject;
  const Host::Ref<Component> present = object.GetComponent<Component>();
  Download::RegisterService<Interface>(present ? present : object.AddComponent<Component>());
}

void CreateService() {
  const auto source = Host::BuiltInResources::Load<Host::Template>(kTemplateName);
  if (!source) throw FileNotFoundError(kTemplateName);
  ServiceLocator::SetLocatorProvider([container = std::make_shared<ServiceContainer>()] { return container; });

  Facade& facade = TheFacade();
  facade.downloadObject = Host::SceneObject::Create(kDownloadObjectName);
  facade.downloadObject->KeepAcrossScenes();
  UseDownloadComponent<IRemoteFileDownloadService, Download::RemoteFileDownloadService>();

  const auto object = source->Instantiate();
  object->SetName(kTemplateName);
  facade.service = object->GetComponent<AppUpdaterService>();
}

void SetDownloadMode(AppUpdateDownloadMode mode) {
  if (TheFacade().service) TheFacade().service->Context().DownloadMode = mode;
}

std::optional<std::string> WendrilIdFor(const char* operation) {
  CheckInitialized(operation);
  const std::optional<WendrilConfig>& config = AppVersionManager::WRConfig();
  return config ? std::optional(config->MetaData.wendrilId) : std::nullopt;
}

}  // namespace

void Manager::Init() {
  if (TheFacade().initialized) return;
  CreateService();
  TheFacade().initialized = true;
}

void Manager::AppUpdaterDisposeAppUpdaterService() {
  // At once, so that the run is abandoned in the container that it used, whatever Init comes next.
  if (TheFacade().service) TheFacade().service->Owner().DestroyNow();
  TheFacade().initialized = false;
}

void Manager::AppUpdaterHint(AppUpdaterHintName hintName, int hitVal) {
  AppUpdaterHints::Instance().SetHintValue(hintName, hitVal);
}

AppUpdaterBool Manager::GetAppUpdaterHint(AppUpdaterHintName hintName) {
  return static_cast<AppUpdaterBool>(AppUpdaterHints::Instance().GetHintValue(hintName));
}

std::string& Manager::ClientUniqueId() { return TheFacade().clientUniqueId; }
bool Manager::AppUpdaterIsSucceed() { return TheFacade().service && TheFacade().service->IsSucceed(); }
bool Manager::IsAllPartialFileUpdateFinish() { return DeferredPacks::Instance().pending.empty(); }

void Manager::AppUpdaterSetDownloadMode(bool isMultiThread) {
  if (!TheFacade().downloadObject) return;
  ServiceLocator::Current()->Unregister<IMTRemoteFileDownloadService>();
  ServiceLocator::Current()->Unregister<IRemoteFileDownloadService>();
  if (isMultiThread) {
    UseDownloadComponent<IMTRemoteFileDownloadService, MTDownload::MTRemoteFileDownloadService>();
  } else {
    UseDownloadComponent<IRemoteFileDownloadService, Download::RemoteFileDownloadService>();
  }
  SetDownloadMode(isMultiThread ? AppUpdateDownloadMode::MultiThread : AppUpdateDownloadMode::SingleThread);
}

void Manager::SetDownloadService(Factory<Host::Component> make) {
  if (!TheFacade().downloadObject) return;
  const Host::Ref<Host::Component> component = TheFacade().downloadObject->AddComponent(make);
  ServiceLocator::Current()->Unregister<IRemoteFileDownloadService>();
  Download::RegisterService<IMTRemoteFileDownloadService>(component);
  SetDownloadMode(AppUpdateDownloadMode::MultiThread);
}

void Manager::AppUpdaterSetAppUpdaterRequester(std::shared_ptr<IAppUpdaterRequester> requester) {
  ServiceFor(__func__).SetAppUpdaterRequester(std::move(requester));
}

void Manager::AppUpdaterSetStorageInfoProvider(std::shared_ptr<IStorageInfoProvider> provider) {
  ServiceFor(__func__).SetStorageInfoProvider(std::move(provider));
}

void Manager::AppUpdaterSetErrorCallback(AppUpdaterErrorCallback callback) {
  ServiceFor(__func__).SetErrorCallback(std::move(callback));
}

void Manager::AppUpdaterSetServerMaintenanceCallback(AppUpdaterServerMaintenanceCallback callback) {
  ServiceFor(__func__).SetServerMaintenanceCallback(std::move(callback));
}

void Manager::AppUpdaterSetForceUpdateCallback(AppUpdaterForceUpdateCallback callback) {
  ServiceFor(__func__).SetForceUpdateCallback(std::move(callback));
}

void Manager::AppUpdaterSetOnTargetVersionObtainCallback(AppUpdaterOnTargetVersionObtainCallback callback) {
  ServiceFor(__func__).SetOnTargetVersionObtainCallback(std::move(callback));
}

void Manager::AppUpdaterSetPerformCompletedCallback(AppUpdaterPerformCompletedCallback callback) {
  ServiceFor(__func__).SetPerformCompletedCallback(std::move(callback));
}

void Manager::AppUpdaterSetPartialResCompletedCallback(PartialResCompletedCallback callback) {
  ServiceFor(__func__).SetPartialResCompletedCallback(std::move(callback));
}

void Manager::AppUpdaterSetGetWendrilContentCallback(AppUpdaterGetWendrilContentCallback callback) {
  ServiceFor(__func__).SetGetWendrilContentCallback(std::move(callback));
}

void Manager::AppUpdaterSetStartDownloadMissingResCallback(AppUpdaterStartDownloadMissingResCallback callback) {
  ServiceFor(__func__).SetStartDownloadMissingResCallback(std::move(callback));
}

void Manager::AppUpdaterSetDownloadMissingResCompleteCallback(AppUpdaterDownloadMissingResCompleteCallback callback) {
  ServiceFor(__func__).SetDownloadMissingResCompleteCallback(std::move(callback));
}

void Manager::AppUpdaterBindFileUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
  ServiceFor(__func__).BindFileUpdateRuleFilter(std::move(filter));
}

void Manager::AppUpdaterBindLocalModeUpdateRuleFilter(AppUpdaterFileUpdateRuleFilter filter) {
  ServiceFor(__func__).BindLocalModeUpdateRuleFilter(std::move(filter));
}

void Manager::AppUpdaterBindEnableDownloadJudger(AppUpdaterEnableDownloadJudge judger) {
  ServiceFor(__func__).BindEnableDownloadJudger(std::move(judger));
}

void Manager::AppUpdaterUnBindFileUpdateRuleFilter() { ServiceFor(__func__).UnBindFileUpdateRuleFilter(); }
void Manager::AppUpdaterUnBindLocalModeUpdateRuleFilter() { ServiceFor(__func__).UnBindLocalModeUpdateRuleFilter(); }
void Manager::AppUpdaterUnBindEnableDownloadJudger() { ServiceFor(__func__).UnBindEnableDownloadJudger(); }

void Manager::AppUpdaterSetRetainedDataFolderName(const std::string& name) {
  ServiceFor(__func__).SetRetainedDataFolderName(name);
}

void Manager::SetCalcDiffLanConfigRootFolderName(std::string folder_name) {
  ServiceFor(__func__).SetCalcDiffLanConfigRootFolderName(std::move(folder_name));
}

void Manager::SetConfigLanDataDownLoadFolderName(std::string_view folderNames, bool isClearList) {
  ServiceFor(__func__).SetConfigLanDataDownLoadFolderName(folderNames, isClearList);
}

void Manager::ManualStartAppUpdate() { ServiceFor(__func__).ManualStartAppUpdate(); }
void Manager::AppUpdaterStartUpdateAgain() { ServiceFor(__func__).StartUpdateAgain(); }
void Manager::AppUpdaterStartDownloadPartialDataRes() { ServiceFor(__func__).StartDownloadPartialDataRes(); }
void Manager::AppUpdaterStartPartialResDownload() { ServiceFor(__func__).StartDownloadPartialDataRes(); }
void Manager::ProcessSaveCurrentConfig() { ServiceFor(__func__).ProcessSaveCurrentConfig(); }

std::shared_ptr<AppUpdaterProgressData> Manager::AppUpdaterGetAppUpdaterProgressData() {
  return ServiceFor(__func__).Context().ProgressData;
}

std::optional<AppInfoManifest> Manager::AppUpdaterGetAppInfoManifest() {
  CheckInitialized(__func__);
  return AppVersionManager::AppInfo();
}

std::optional<WendrilConfig> Manager::AppUpdaterGetWRConfig() {
  CheckInitialized(__func__);
  return AppVersionManager::WRConfig();
}

std::optional<std::string> Manager::AppUpdaterGetWendrilId() { return WendrilIdFor(__func__); }
std::optional<std::string> Manager::AppUpdaterGetGateEntry() { return WendrilIdFor(__func__); }

std::optional<std::string> Manager::AppUpdaterGetServerUrl() {
  CheckInitialized(__func__);
  return AppVersionManager::ServerUrl();
}

std::optional<WendrilConfig::Server> Manager::AppUpdaterGetServerData() {
  CheckInitialized(__func__);
  if (!AppVersionManager::WRConfig()) throw InvalidOperationError("Get server config data failure !");
  return AppVersionManager::WRConfig()->GetCurrentServerData();
}

std::string Manager::AppUpdaterGetAppVersion() {
  CheckInitialized(__func__);
  return AppVersionManager::RequireAppInfo().version;
}

std::string Manager::AppUpdaterGetChannel() {
  CheckInitialized(__func__);
  return AppUpdaterConfigManager::AppUpdaterConfig().channel;
}

void Manager::OpenAppStore() {
  const std::optional<WendrilConfig>& config = AppVersionManager::WRConfig();
  if (!config) throw NullReferenceError("there is no remote configuration yet");
  const WendrilConfig::UpdateDataInfo& update = config->UpdateData;
  const std::string& address = update.AppStoreUrl.empty() ? update.PackageUrl : update.AppStoreUrl;
  if (!address.empty()) return Host::Platform::OpenAddress(address);
  kLog->ErrorFormat("Current wendril config is invalid! Wendril id : {0}", config->MetaData.wendrilId);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
