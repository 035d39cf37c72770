/*
 * Writes the version that a finished round reached into the held app info, edited in place through
 * a reference, and then saves it. Each parser sets its own version field, so table data and
 * resources move independently.
 */
#include "updater/records/res_manifest_parsers.h"

#include "resources/version.h"
#include "updater/records/app_version_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

void DataResManifestParser::WriteToAppInfo(const std::string& resVersion, const std::string&) const {
  AppVersionManager::RequireAppInfo().dataResVersion = resVersion;
  AppVersionManager::SaveCurrentAppInfo();
}

void MorvaResManifestParser::WriteToAppInfo(const std::string& resVersion, const std::string& resVersionNum) const {
  AppInfoManifest& info = AppVersionManager::RequireAppInfo();
  info.morvaDataResVersion = resVersion;
  if (!resVersionNum.empty()) info.version = WithRevision(info.version, resVersionNum);
  AppVersionManager::SaveCurrentAppInfo();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
