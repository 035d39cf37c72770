#pragma once

#include "updater/records/app_version_manager.h"
#include "updater/run/base_app_updater_functional_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Finds out what is installed, fetches the remote configuration, makes sure that local manifests exist, and asks the
/// version service. When the answer names another configuration, it fetches that one and asks again.
class AppUpdateGetWendrilConfigState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;

 private:
  enum class LogicState {
    Idle,
    LoadAppVerisonInfo,
    LoadingAppVerisonInfo,
    ReqWendrilConfig,
    RequestingWendrilConfig,
    ReqWendrilConfigFromOss,
    RequestingWendrilConfigFromOss,
    CheckLocalResManifest,
    CheckLocalResManifesting,
    ReqHttpServer,
    RequestingHttpServer,
    ReqWendrilConfigAgain,
    RequestingWendrilConfigAgain,
    GetWendrilCompleted,
  };
  BOOST_DESCRIBE_NESTED_ENUM(LogicState, RequestingWendrilConfig, RequestingWendrilConfigFromOss,
                             RequestingWendrilConfigAgain)

  /// How far the local manifests are seeded.
  enum class CheckingResManifestType { UnKnow, DataRes, MorvaRes, Done };

  void Step() override;

  void LoadAppVersion();
  void LocalBuiltInAppInfoCallback(const Answer& bytes);
  void ChooseAppInfo(const AppInfoManifest& builtIn, const AppInfoManifest& local);
  bool Wipe();

  void StartReqWendrilConfig(const std::string& id);
  void StartReqWendrilConfigFromOss();
  WendrilConfigDownloader::Callback ConfigCallback();
  void OnGetWendrilConfigFromRemoteCallback(const std::optional<std::string>& contents);
  void TakeFirstConfig(const std::string& contents);
  void TakeRefetchedConfig(const std::string& contents);

  void StartCheckResourceManifest();
  void StartCheckMorvaDataRes();
  void Seed(UpdateResourceType type, std::string_view loaded, Action then);
  void Merge(UpdateResourceType type, const Bytes& bytes, VersionManifest& local);
  void StartCheckingResourceManifest();

  void RequestHttpServer();
  void OnVersionAnswer(GetVersionResponseInfo info);
  void OnLegacyVersionAnswer(GetVersionResponseInfo info);

  LogicState m_step = LogicState::Idle;
  CheckingResManifestType m_checking = CheckingResManifestType::UnKnow;
  WendrilConfig m_config;
  FileServerType m_configServer = FileServerType::CDN;
  /// A newer package lies over downloads that are to be kept, and their manifests are not merged yet.
  bool m_isBigPackVersion = false;
  std::vector<std::string> m_replaced;  ///< Downloads that the merged manifests no longer name.
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
