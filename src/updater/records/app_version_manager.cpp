#include "updater/records/app_version_manager.h"

#include "base/data_node.h"
#include "base/file.h"
#include "base/global.h"
#include "core/logging/logger.h"
#include "host/system/package.h"
#include "resources/assets_file_system.h"
#include "resources/json_walk.h"
#include "resources/pending_saves.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr LazyLogger<"AppVersionManager"> kLog;

struct Known {
  std::optional<AppInfoManifest> appInfo;
  std::optional<AppInfoManifest> targetAppInfo;
  std::optional<WendrilConfig> config;
  std::optional<std::string> serverUrl;
  bool appInfoHeld = false;
};

}  // namespace

std::string AppInfoManifest::ToJson() const {
  constexpr std::string_view kLayout = R"({{
    "version": {0},
    "dataResVersion": {1},
    "morvaDataResVersion": {2},
    "TargetPlatform": {3}
}})";
  return Format(kLayout, JsonQuoted(version), JsonQuoted(dataResVersion), JsonQuoted(morvaDataResVersion),
                JsonQuoted(TargetPlatform));
}

std::optional<AppInfoManifest>& AppVersionManager::AppInfo() { return Global<Known>().appInfo; }
std::optional<AppInfoManifest>& AppVersionManager::TargetAppInfo() { return Global<Known>().targetAppInfo; }
std::optional<WendrilConfig>& AppVersionManager::WRConfig() { return Global<Known>().config; }
std::optional<std::string>& AppVersionManager::ServerUrl() { return Global<Known>().serverUrl; }

AppInfoManifest& AppVersionManager::RequireAppInfo() {
  if (!AppInfo()) throw NullReferenceError("app_info.x has not been read yet");
  return *AppInfo();
}

void AppVersionManager::MakeCurrentAppInfo(AppInfoManifest appInfo) {
  AppInfo() = std::move(appInfo);
  Global<Known>().appInfoHeld = false;
  SaveCurrentAppInfo();
}

void AppVersionManager::HoldAppInfo(AppInfoManifest appInfo) {
  AppInfo() = std::move(appInfo);
  Global<Known>().appInfoHeld = true;
}

void AppVersionManager::SaveCurrentAppInfo() {
  if (Global<Known>().appInfoHeld) return;
  const AppInfoManifest& info = RequireAppInfo();
  kLog->DebugFormat(
      R"( SaveCurrentAppInfo ["version" : "{0}" , "dataResVersion" : "{1} " , "morvaDataResVersion" : "{2}"])",
      info.version, info.dataResVersion, info.morvaDataResVersion);
  const std::string json = info.ToJson();
  PendingSaves::Save(AssetsFileSystem::GetWritePath(AssetsFileSystem::AppInfoFileName),
                     Bytes(json.begin(), json.end()));
}

void AppVersionManager::ReloadAppInfo() {
  PendingSaves::Wait();
  if (Global<Known>().appInfoHeld || !AppInfo()) return;
  if (std::optional<AppInfoManifest> stored = LoadLocalAppInfo()) AppInfo() = std::move(stored);
}

std::optional<AppInfoManifest> AppVersionManager::LoadLocalAppInfo() {
  const std::optional<std::string> text = LoadLocalResManifestContents(AssetsFileSystem::AppInfoFileName);
  return text ? std::optional(ParseAppInfo(*text)) : std::nullopt;
}

AppInfoManifest AppVersionManager::ParseAppInfo(std::string_view contents) {
  const DataNode root = DataNode::Parse(contents, AssetsFileSystem::AppInfoFileName);
  return {TextOrEmpty(root, "version"), TextOrEmpty(root, "dataResVersion"), TextOrEmpty(root, "morvaDataResVersion"),
          TextOrEmpty(root, "TargetPlatform")};
}

void AppVersionManager::MakeCurrentWendrilConfig(WendrilConfig config) {
  kLog->Info("Set current wendril config!");
  WRConfig() = std::move(config);
}

void AppVersionManager::MakeCurrentServerUrl(std::string url) {
  kLog->DebugFormat("Make current server url : {0} .", url);
  ServerUrl() = std::move(url);
}

bool AppVersionManager::IsLocalResManifestExist(std::string_view manifestName) {
  return FileExists(Format("{0}/{1}", AssetsFileSystem::RootFolder(), manifestName));
}

VersionManifestPtr AppVersionManager::LoadLocalResManifest(std::string_view manifestName,
                                                           const VersionManifest* sharing) {
  return VersionManifestParser::LoadLocal(manifestName, sharing);
}

std::optional<std::string> AppVersionManager::LoadLocalResManifestContents(std::string_view manifestName) {
  if (!IsLocalResManifestExist(manifestName)) return std::nullopt;
  return ReadTextFile(AssetsFileSystem::GetWritePath(manifestName));
}

VersionManifestPtr AppVersionManager::ParseResManifest(ByteView bytes, const VersionManifest* sharing) {
  return VersionManifestParser::Parse(AsText(bytes), sharing);
}

void AppVersionManager::SaveToLocalDataResManifest(Bytes&& json, std::string_view fileName) {
  kLog->InfoFormat("Save manifest file that name is {0} !", fileName);
  PendingSaves::Save(AssetsFileSystem::GetWritePath(fileName, true), std::move(json));
}

void AppVersionManager::SaveToLocalDataResManifest(ByteView bytes, std::string_view fileName) {
  PendingSaves::Save(AssetsFileSystem::GetWritePath(fileName, true), Bytes(bytes.begin(), bytes.end()));
}

std::string AppUpdaterVersion::GetVersionInfo() { return "0.0.1-PreAlpha-" + std::string(Host::kHostVersion); }

}  // namespace Tessaroc::AppUpdaterLib::Runtime
