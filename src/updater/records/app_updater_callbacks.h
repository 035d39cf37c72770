#pragma once

#include "base/delegate.h"
#include "updater/records/app_updater_error_type.h"
#include "updater/records/wendril_config.h"

// What the game gives the updater, and what it hears from it. Any callback may restart the run or replace itself.
namespace Tessaroc::AppUpdaterLib::Runtime {

struct AppUpdateCompleteInfo {
  bool VersionUpdated = false;  ///< The run brought another revision.
  std::string ResUpdateExt;
};

using AppUpdaterErrorCallback = Delegate<void(AppUpdaterErrorType errorType, const std::string& desc)>;
using AppUpdaterServerMaintenanceCallback = Delegate<void(const std::optional<WendrilConfig::MaintenanceInfo>&)>;
using AppUpdaterForceUpdateCallback = Delegate<void(const std::optional<WendrilConfig::UpdateDataInfo>&)>;
using AppUpdaterOnTargetVersionObtainCallback = Delegate<void(const std::string& version)>;
using AppUpdaterPerformCompletedCallback = Delegate<void(const AppUpdateCompleteInfo&)>;
using AppUpdaterGetWendrilContentCallback = Delegate<void(const std::string& content)>;
using AppUpdaterStartDownloadMissingResCallback = Delegate<void(uint64_t size, uint64_t count)>;
using AppUpdaterDownloadMissingResCompleteCallback = Action;
using PartialResCompletedCallback = Action;
using AppUpdaterStartDownloadCallback = Action;

/// Decides whether `size` bytes may be fetched, by calling one of the two actions, now or later.
using AppUpdaterEnableDownloadJudge = Delegate<void(uint64_t size, Action downloadAction, Action stopAction)>;

/// All in one unit of the provider's choice. A download needs ten of them free.
class IStorageInfoProvider {
 public:
  virtual ~IStorageInfoProvider() = default;
  virtual int GetAvailableDiskSpace() = 0;
  virtual int GetTotalDiskSpace() = 0;
  virtual int GetBusyDiskSpace() = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
