#pragma once

#include "host/system/clock.h"
#include "updater/records/app_updater_requester.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Where the remote configuration lies, in each of the three schemes. An address holds the minute, so that no cache
/// serves it for longer; an empty id asks for the latest configuration.
struct RemoteAddresses {
  static std::string GetRemoteRootUrlFromConfig(FileServerType fileServerType);

  static std::string GetWendrilUrl(std::string_view wendrilId, FileServerType fileServerType);
  static std::string GetVmsWendrilUrl(std::string_view wendrilId, FileServerType fileServerType);
  static std::string GetGateEntryUrl(std::string_view entryId, FileServerType fileServerType);
};

namespace Utilities {

class TimeUtility {
 public:
  /// 1 January 1970 00:00:00, a calendar date without a zone, as Host::Clock::Local() gives dates.
  static constexpr Host::Clock::Date EpochTime{};

  /// Whole seconds from EpochTime to now by the local clock, not the universal one.
  static int64_t GetCurrentTimeSeconds();
};

}  // namespace Utilities

}  // namespace Tessaroc::AppUpdaterLib::Runtime
