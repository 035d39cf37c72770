/*
 * Turns the remote configuration's JSON into plain structs and picks the server entry that fits
 * the installed app version. Parse reads the root and hands each section to the Parse method of
 * its struct, where absent texts stay empty. Picking a server needs the app info to be loaded
 * already, since the version comes from AppVersionManager.
 */
#include "updater/records/wendril_config.h"

#include "base/data_node.h"
#include "resources/version.h"
#include "updater/records/app_version_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

/// Reports whatever is wrong with the document as an ArgumentError that only names `argument`.
auto OrBlame(const char* argument, auto read) {
  try {
    return read();
  } catch (const FormatError&) {
    throw ArgumentError(argument);
  }
}

}  // namespace

void WendrilConfig::MetaAutoGen::Parse(const DataNode& jsonObject) { wendrilId = TextOrEmpty(jsonObject, "id"); }

void WendrilConfig::UpdateDataInfo::Parse(const DataNode& jsonObject) {
  Versoin = TextOrEmpty(jsonObject, "version");
  PackageUrl = TextOrEmpty(jsonObject, "url_package");
  AppStoreUrl = TextOrEmpty(jsonObject, "url_store");
  DescUrl = TextOrEmpty(jsonObject, "url_desc");
  TitleDesc = TextOrEmpty(jsonObject, "title_desc");
  if (const auto perDay = MemberIfSet(jsonObject, "display_per_day")) DisplayPerDay = perDay->Integer();
}

void WendrilConfig::MaintenanceInfo::Parse(const DataNode& jsonObject) {
  IsOpen = FlagOrFalse(jsonObject, "maintenance");
  UrlPattern = TextOrEmpty(jsonObject, "maintenance_url_pattern");
  ForceUpdate = FlagOrFalse(jsonObject, "force_update");
}

void WendrilConfig::Server::Parse(const DataNode& jsonObject) {
  Name = TextOrEmpty(jsonObject, "branch");
  Url = TextOrEmpty(jsonObject, "url");
  VersionMin = TextOrEmpty(jsonObject, "version_min");
  VersionMax = TextOrEmpty(jsonObject, "version_max");
  if (const auto fallback = MemberIfSet(jsonObject, "fallback")) {
    // An entry that is not text becomes an empty string instead of being skipped, so the list
    // keeps the length and order of the document.
    for (const DataNode& url : fallback->Items()) FallbackUrlList.push_back(url.IsText() ? url.Text() : "");
  }
  MaintenanceInfo.Parse(jsonObject);
}

bool WendrilConfig::Server::CanBeUseForVersion(std::string_view versionStr) const {
  const Version version(versionStr);
  const auto isAbove = [&](const std::string& bound) {
    return Version(bound).CompareTo(version) > Version::VersionCompareResult::Equal;
  };
  // A range from 1.2.0 to 1.5.0 takes 1.2.0 and 1.4.9 but not 1.5.0. Without a lower bound the
  // upper one is not looked at, and without an upper one the range is open.
  return VersionMin.empty() || (!isAbove(VersionMin) && (VersionMax.empty() || isAbove(VersionMax)));
}

void WendrilConfig::ServersInfo::Parse(const DataNode& jsonObject) {
  for (const DataNode& item : OrBlame("jsonObject", [&] { return jsonObject.Items(); })) {
    Servers.emplace_back().Parse(item);
  }
}

WendrilConfig WendrilConfig::ReadFromJson(std::string_view json) {
  if (json.empty()) throw ArgumentNullError("json");
  return Parse(json);
}

WendrilConfig WendrilConfig::Parse(std::string_view json) {
  const DataNode root = OrBlame("json", [&] { return DataNode::Parse(json, "the remote configuration"); });
  // Both sections are looked up under OrBlame, so a FormatError from either lookup blames the
  // whole text. A FormatError from reading the fields inside a section passes through unchanged.
  const auto [meta, servers] = OrBlame("json", [&] { return std::pair(root["_meta_auto_gen_"], root["servers"]); });
  WendrilConfig config;
  config.MetaData.Parse(meta);
  config.ServersData.Parse(servers);
  // This section is optional; without it UpdateData keeps its empty texts and a DisplayPerDay of
  // 0.
  if (const auto update = MemberIfSet(root, "update_info")) config.UpdateData.Parse(*update);
  return config;
}

std::optional<WendrilConfig::Server> WendrilConfig::GetCurrentServerData() const {
  // The order in the document decides: where two ranges overlap, the earlier server wins.
  for (const Server& server : ServersData.Servers) {
    if (server.CanBeUseForVersion(AppVersionManager::RequireAppInfo().version)) return server;
  }
  return std::nullopt;
}

std::optional<WendrilConfig::MaintenanceInfo> WendrilConfig::GetMaintenanceInfo() const {
  const std::optional<Server> server = GetCurrentServerData();
  return server ? std::optional(server->MaintenanceInfo) : std::nullopt;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
