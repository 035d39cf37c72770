#include "updater/run/app_updater_context.h"

#include "base/file.h"
#include "base/text.h"
#include "core/logging/logger.h"
#include "host/system/console.h"
#include "host/system/preferences.h"
#include "resources/app_updater_config.h"
#include "resources/app_updater_hints.h"
#include "resources/assets_file_system.h"
#include "resources/common_const.h"
#include "resources/version.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/stale_downloads.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"AppUpdaterContext"> kLog;

void ResUpdateTarget::Clear() {
  VersionDescs.clear();
  CurrentResVersionIdx = DefaultResVerisonIdx;
}

ResDownloadAddress ResDownloadAddress::Of(const VersionManifest& remoteManifest) {
  if (AppUpdaterHints::Instance().VmsManifestFormat) return {remoteManifest.CdnAddress, remoteManifest.RemoteAddress};
  const AppUpdaterConfig& config = AppUpdaterConfigManager::AppUpdaterConfig();
  return {config.cdnUrl, config.ossUrl};
}

void AppUpdaterContext::Clear() {
  StateName.clear();
  ProgressData->Clear();
  ErrorType = AppUpdaterErrorType::None;
  ErrorCause.clear();
  GetVersionResponseInfo.reset();
  IsFirstRun = false;
  ResUpdateTarget.Clear();
  if (WendrilConfigDownloader) WendrilConfigDownloader->Clear();
  DiskInfo.Clear();
  ExpireResFileList.clear();
  PackOfRun.reset();
}

const VersionDesc& AppUpdaterContext::GetCurrentVersionDesc() const {
  const int index = ResUpdateTarget.CurrentResVersionIdx;
  if (index < 0 || IsUpdateCompleted()) throw ArgumentOutOfRangeError(Format("CurrentResVersionIdx ：{0} .", index));
  return ResUpdateTarget.VersionDescs[index];
}

std::string AppUpdaterContext::GetCurrentLocalVersionFileName() const {
  return GetResManifestName(GetCurrentLocalMd5(), GetCurrentUpdateType(), false);
}

std::string AppUpdaterContext::GetCurrentRemoteVersionFileName() const {
  return GetResManifestName(GetCurrentRemoteMd5(), GetCurrentUpdateType(), true);
}

bool AppUpdaterContext::IsUpdateCompleted() const {
  return ResUpdateTarget.CurrentResVersionIdx >= std::ssize(ResUpdateTarget.VersionDescs);
}

std::string AppUpdaterContext::GetCurrentVerisonFileUrl(FileServerType fileServerType) const {
  std::string url = GetManifestUrl(fileServerType, GetCurrentUpdateType(), GetCurrentRemoteMd5());
  // Only a round's own request shows it; the missing-file check asks for its manifests without the line.
  if (!AppUpdaterHints::Instance().EnableLegacyVersionSystem && LastUpdateDetail &&
      GetCurrentUpdateType() != UpdateResourceType::TableData) {
    Host::Console::Log(Format("ResManifestCDNAddress:{0}, url:{1}", LastUpdateDetail->ResManifestCDNAddress, url));
  }
  return url;
}

std::string AppUpdaterContext::GetManifestUrl(FileServerType fileServerType, UpdateResourceType type,
                                              std::string_view version) const {
  if (!AppUpdaterHints::Instance().EnableLegacyVersionSystem) return GetVmsRemoteVersionFileUrl(fileServerType, type);
  return GetRemoteRootUrlFromConfig(fileServerType) + "/version_list/" + GetResManifestName(version, type, true);
}

std::string AppUpdaterContext::GetVmsRemoteVersionFileUrl(FileServerType fileServerType,
                                                          UpdateResourceType type) const {
  if (!LastUpdateDetail) return {};
  const ResUpdateDetail& detail = *LastUpdateDetail;
  const auto choose = [&](const std::string& cdn, const std::string& oss) {
    return ReplaceAll(fileServerType == FileServerType::CDN ? cdn : oss, "#", CommonConst::WellNumUtf8);
  };
  if (type == UpdateResourceType::TableData)
    return choose(detail.DataManifestCDNAddress, detail.DataManifestOSSAddress);
  return choose(detail.ResManifestCDNAddress, detail.ResManifestOSSAddress);
}

std::string AppUpdaterContext::GetStreamingAssetsPath(std::string_view path) {
  return AssetsFileSystem::GetStreamingAssetsPath(path);
}

std::string AppUpdaterContext::GetCurrentLanguageName() {
  return Host::Preferences::GetText(CommonConst::APP_LANGUAGE_KEY, "en");
}

void AppUpdaterContext::FetchDeviceStorageInfo() {
  const auto provider = StorageInfoProvider;
  if (!provider) return;
  DiskInfo = {true, provider->GetAvailableDiskSpace(), provider->GetBusyDiskSpace(), provider->GetTotalDiskSpace(),
              Host::Clock::Local()};
}

void AppUpdaterContext::SaveAppRevision() const {
  std::optional<AppInfoManifest>& info = AppVersionManager::AppInfo();
  if (!info) return;
  const std::string& revision = ResUpdateTarget.TargetResVersionNum;
  const bool packsMissing =
      AppUpdaterHints::Instance().EnablePartialDownLoad && !DeferredPacks::Instance().pending.empty();
  if (!revision.empty() && !packsMissing) info->version = WithRevision(info->version, revision);
  AppVersionManager::SaveCurrentAppInfo();
}

UpdateResMap AppUpdaterContext::LoadUpdateResMap() const {
  try {
    const auto text = AppVersionManager::LoadLocalResManifestContents(AssetsFileSystem::UpdateResMap);
    return text ? UpdateResMapParser::Parse(*text) : UpdateResMap();
  } catch (const Error& error) {
    UpdateResMap regenerated = UpdateResMap::RegenUpdateResMap(*this, false);
    kLog->InfoFormat("Load UpdateResMap throw exception:{0}, stack:", error.what());
    return regenerated;
  }
}

StaleDownloadSweep AppUpdaterContext::CleanExpireResFile(std::vector<std::string> retained) const {
  return StaleDownloadSweep(*this, ExpireResFileList, std::move(retained),
                            ManifestsToKeep(ResUpdateTarget.VersionDescs));
}

void AppUpdaterContext::AppendInfo(std::string_view info) {
  InfoStringBuilder += Format("{0} {1}\n", Host::Clock::DateText(Host::Clock::Local(), "%H:%M:%S"), info);
}

std::string AppUpdaterContext::ToString() const {
  return Format("state : {0}\nerror : {1}\nfiles : {2} of {3}\nbytes : {4} of {5}", StateName, ErrorType,
                ProgressData->CurrentDownloadFileCount, ProgressData->TotalDownloadFileCount,
                ProgressData->CurrentDownloadSize, ProgressData->TotalDownloadSize);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
