#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/system/platform.h"
#include "shell/hot_update/hot_version.h"
#include "shell/hot_update/wendril.h"

namespace Framework::Resource::HotUpdate {

class HotManager;
class HotStep;

/// The ids that the update dialog shows. Each is also the id of its text.
namespace HotUpdateErrorType {
inline constexpr int None = 0;
inline constexpr int FetchWendril = 1;
inline constexpr int LocalBundleCacheFair = 2;
inline constexpr int CheckForCatalogUpdateFair = 3;
inline constexpr int UpdateCatalogsFair = 4;
inline constexpr int DownloadFair = 5;
inline constexpr int NotReachable = 6;
inline constexpr int NeedStoreDown = 16;
inline constexpr int NeedStopGame = 17;
}  // namespace HotUpdateErrorType

/// What the steps of an update share. It carries over from one run to the next.
class HotContext {
 public:
  explicit HotContext(HotManager& manager);

  HotManager& Manager() const { return m_manager; }

  /// Whether this process has already handed over to the downloaded game.
  static bool& _firstHotFinish();

  /// The text of the version file now; empty without one.
  std::string GetCacheVersion() const;
  static std::string VersionFilePath();

  /// The version of the content that was on the device when the context was made, or else `_version`.
  std::optional<HotVersion> BeforeVersion() const;

  /// Once the asset system has started: forgets the version file when no cached catalogue backs it, as after damage to
  /// the cache, so that the update brings that content back.
  void ForgetUnbackedVersion();

  std::string GetWendRilURL() const;
  /// "0.0.0" until the remote configuration is read.
  std::string GetRemoteResVersion() const;
  HotVersion GetGreaterOfResAndBin() const;

  void Info(std::string_view des, std::string_view error) const;
  /// Also raises the manager's `_errorPop`.
  void Error(std::string_view des, std::string_view error, int id) const;
  void ReportNoNetwork() const;

  /// Watches the network. Once a frame.
  void Update();

  static constexpr std::string_view _assetsVersion = "AssetsVersion.txt";
  int _downLoadCount = 3;  ///< How often a failed download is tried again.
  std::string _addressableURL;
  std::string _assettUrl;  ///< Where the bundles of the remote version lie.
  std::string _channel;
  std::optional<Wendril> _wendril;
  std::string _injectEnv;
  std::optional<HotVersion> _bootVersion;  ///< The application's.
  std::optional<HotVersion> _version;      ///< The application's, until an update ends with the remote one.
  std::optional<HotVersion> _remoteVersion;
  std::string _cacheVersionStr = GetCacheVersion();
  std::vector<std::string> _updateKeys;  ///< Only grows.
  std::shared_ptr<HotStep> _step;        ///< Runs now, or ran last.
  Host::Platform::Reachability _lastNet = Host::Platform::NetworkReachability();
  bool _needUpdate = false;
  bool _updateDll = false;

 private:
  HotManager& m_manager;
};

}  // namespace Framework::Resource::HotUpdate
