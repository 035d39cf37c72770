#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_node.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The remote configuration: which version service answers for which app version, and where a newer app is.
/// A text that the document lacks is empty.
struct WendrilConfig {
  struct MetaAutoGen {
    std::string wendrilId;

    void Parse(const DataNode& jsonObject);
  };

  struct UpdateDataInfo {
    std::string Versoin;
    std::string PackageUrl;
    std::string AppStoreUrl;
    std::string DescUrl;
    std::string TitleDesc;
    int64_t DisplayPerDay = 0;

    void Parse(const DataNode& jsonObject);
  };

  struct MaintenanceInfo {
    bool IsOpen = false;
    std::string UrlPattern;
    bool ForceUpdate = false;

    void Parse(const DataNode& jsonObject);
  };

  struct Server {
    std::string Name;
    std::string Url;
    std::string VersionMin;  ///< Inclusive. Without it the server fits every version.
    std::string VersionMax;  ///< Exclusive.
    std::vector<std::string> FallbackUrlList;
    WendrilConfig::MaintenanceInfo MaintenanceInfo;

    void Parse(const DataNode& jsonObject);

    /// Throws when the version or a bound is no version.
    bool CanBeUseForVersion(std::string_view versionStr) const;
  };

  struct ServersInfo {
    std::vector<Server> Servers;

    void Parse(const DataNode& jsonObject);
  };

  /// Throws ArgumentNullError for an empty text, and ArgumentError or FormatError for a bad one.
  static WendrilConfig ReadFromJson(std::string_view json);
  static WendrilConfig Parse(std::string_view json);

  /// The first server that fits the installed version.
  std::optional<Server> GetCurrentServerData() const;
  std::optional<MaintenanceInfo> GetMaintenanceInfo() const;

  MetaAutoGen MetaData;
  UpdateDataInfo UpdateData;
  ServersInfo ServersData;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
