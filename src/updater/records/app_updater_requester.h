#pragma once

#include <boost/describe/enum.hpp>

#include "base/delegate.h"
#include "updater/records/wendril_config.h"

// How the updater asks the version service, and what it hears.
namespace Tessaroc::AppUpdaterLib::Runtime {

/// The content delivery network, and the object storage behind it.
BOOST_DEFINE_ENUM_CLASS(FileServerType, CDN, OSS)

struct ResUpdateDetail {
  std::string DataManifestCDNAddress;
  std::string DataManifestOSSAddress;
  std::string DataVersion;  ///< The MD5 of the table data's manifest.
  std::string DataExt;
  std::string ResManifestCDNAddress;
  std::string ResManifestOSSAddress;
  std::optional<std::string> ResVersionNum;  ///< The revision. A missing one counts as 0; an empty one is an error.
  std::string ResVersion;                    ///< The MD5 of the engine resources' manifest.
  std::string Ext;
  std::string ResChannel;
};

struct GetVersionResponseInfo {
  std::string url;        ///< The server that answered in the end.
  std::string wendrilId;  ///< The remote configuration that the service wants in force.
  bool maintenance = false;
  bool forceUpdate = false;
  std::optional<ResUpdateDetail> update_detail;
  std::optional<WendrilConfig::MaintenanceInfo> maintenanceInfo;
  std::optional<WendrilConfig::UpdateDataInfo> update_info;
  bool responseFromVMS = false;
};

/// The versions that a game server announces in the metadata of its replies.
struct VmsMetaVersionInfo {
  std::string Channel;
  std::string ResVersion;
  std::string ResMD5;
  std::string ResExt;
  std::string ResRemoteAddr;
  std::string ResCdnAddr;
  std::string DataVersion;
  std::string DataExt;
  std::string DataRemoteAddr;
  std::string DataCdnAddr;
};

class IAppUpdaterRequester {
 public:
  /// Gets nothing when the request failed for good.
  using Callback = Delegate<void(std::optional<GetVersionResponseInfo>)>;

  virtual ~IAppUpdaterRequester() = default;

  /// Once a frame, while the updater reads the remote configuration and waits for the answer.
  virtual void Update() = 0;

  /// Replaces any request in progress. The answer comes on the main thread. `fromTo` is the server that delivered the
  /// remote configuration.
  virtual void ReqGetVersion(const WendrilConfig::Server& serverData, const std::string& appVersion,
                             const std::string& wendrilId, const std::string& channel, FileServerType fromTo,
                             Callback getVersionResponseInfoAction) = 0;

  /// Why the last request got no answer, with the address, once it has called back; empty when nothing told why.
  virtual std::string FailureCause() const { return {}; }
};

class AbstractHttpGetVersionOperator {};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
