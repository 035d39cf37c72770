#pragma once

#include "base/bytes.h"
#include "resources/version_manifest.h"
#include "updater/records/wendril_config.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The content of app_info.x.
struct AppInfoManifest {
  std::string version;
  std::string dataResVersion;
  std::string morvaDataResVersion;
  std::string TargetPlatform;

  /// One member on each line.
  std::string ToJson() const;
};

/// What is known about the installed application. It outlives runs and the updater's service. Main thread only.
/// Every save replaces its file whole or not at all, off the main thread: a failure reaches PendingSaves. Every read
/// throws FormatError for bad content.
class AppVersionManager {
 public:
  // Each is empty until a run has come far enough.
  static std::optional<AppInfoManifest>& AppInfo();
  static std::optional<AppInfoManifest>& TargetAppInfo();
  static std::optional<WendrilConfig>& WRConfig();
  static std::optional<std::string>& ServerUrl();

  /// Throws NullReferenceError while there is no AppInfo.
  static AppInfoManifest& RequireAppInfo();

  static void MakeCurrentAppInfo(AppInfoManifest appInfo);
  /// Makes the record current in memory only: nothing saves it until the next MakeCurrentAppInfo.
  static void HoldAppInfo(AppInfoManifest appInfo);
  static void SaveCurrentAppInfo();
  /// For after a failed save: waits for the queued saves, then makes AppInfo what app_info.x holds, so that no later
  /// save writes a record naming what the failed one left off the disk. A held record, or one not on the disk, stays.
  static void ReloadAppInfo();
  static std::optional<AppInfoManifest> LoadLocalAppInfo();
  static AppInfoManifest ParseAppInfo(std::string_view contents);
  static AppInfoManifest ParseAppInfo(ByteView bytes) { return ParseAppInfo(AsText(bytes)); }
  static void SetTargetVersion(AppInfoManifest targetAppInfo) { TargetAppInfo() = std::move(targetAppInfo); }

  static void MakeCurrentWendrilConfig(WendrilConfig config);
  static void MakeCurrentServerUrl(std::string url);

  // Names are relative to the persistent root. A missing file gives nothing.
  static bool IsLocalResManifestExist(std::string_view manifestName);
  /// `sharing` as for VersionManifestParser::Parse.
  static VersionManifestPtr LoadLocalResManifest(std::string_view manifestName,
                                                 const VersionManifest* sharing = nullptr);
  static std::optional<std::string> LoadLocalResManifestContents(std::string_view manifestName);
  static VersionManifestPtr ParseResManifest(ByteView bytes, const VersionManifest* sharing = nullptr);
  /// Saves a serialised manifest, which is moved into the save, and logs it.
  static void SaveToLocalDataResManifest(Bytes&& json, std::string_view fileName);
  /// Saves a copy of the bytes, without a log line.
  static void SaveToLocalDataResManifest(ByteView bytes, std::string_view fileName);
  static void SaveDeferredDownloadManifestToLocal() {}
};

class AppUpdaterVersion {
 public:
  /// This library's version, and then the host's.
  static std::string GetVersionInfo();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
