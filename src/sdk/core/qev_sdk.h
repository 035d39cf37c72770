#pragma once

#include "host/scene/component.h"
#include "sdk/bridge/qev_facade.h"
#include "sdk/core/sdk_wrapper.h"
#include "sdk/device/sdk_utils.h"

namespace Tessaroc {

/// The bits of TraceData's channel mask.
namespace QevDataChannelType {
inline constexpr int ALL_NOINCLUDE_ADJUST = -1;
inline constexpr int FACEBOOK = 1;
inline constexpr int THINKINGGAME = 2;
inline constexpr int BI = 4;
inline constexpr int RUM = 8;
inline constexpr int ADJUST = 16;
inline constexpr int GOOGLE_ANALYTICS = 32;
inline constexpr int SELF_ATTRIBUTION_BI = 64;
inline constexpr int BYTEDANCE = 128;
inline constexpr int KUAISHOU = 256;
inline constexpr int TENCENT = 512;
}  // namespace QevDataChannelType

/// The pump: delivers the queued callbacks every frame.
class QevSdkMono final : public Host::Component {
  void OnUpdate() override { QevSdkUtils::ExcuitMainThreadCallback(); }
};

/// The SDK's core. Its first use makes the object "QevSDKGO", which carries the pump.
class QevSdk final : public QevFacade<QevSdk, Android::QevSdkAndroid> {
 public:
  using IDelegate = ISdkDelegate;

  static void MainThreadEnqueue(Action action) { QevSdkUtils::MainThreadEnqueue(std::move(action)); }

  QevSdk& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate);
  /// Needs a delegate, which hears the result.
  void Install();
  void SetDebug(bool debugable);
  void setGameLanguage(QevLanguage language);
  bool IsSdkInstalled() { return Wrapper().IsSdkInstalled(); }
  void startGameServer() { Wrapper().startGameServer(); }
  void endGameServer() { Wrapper().endGameServer(); }

  /// From the built-in resource "KeshSDK_VERSION". Throws when that is missing or malformed.
  std::string GetSdkVersion();

  /// The built-in file "keshCommon.json"; nothing when it is missing.
  std::optional<ValueMap> readLocalConfig() const;

  // These refuse an empty name or id with an error line.
  void TraceData(const std::string& eventName, const std::string& paramJson, int switchDataChannel);
  void LogUserLogin(const std::string& uid);
  void LogNewUser(const std::string& uid);

  void LogUserLogout() { Wrapper().LogUserLogout(); }
  void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                         const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) {
    Wrapper().LogUserInfoUpdate(serverId, userId, userName, userLevel, userVipLevel, isPaidUser);
  }

  Host::Ref<QevSdkMono> QevSdkMB;

  // For the game's own use.
  std::string GameId;
  std::string GameKey;
  std::string OffLineConfig;
  bool Environment = false;
  bool Debugable = false;

 private:
  friend Access;
  QevSdk();

  Host::Ref<IDelegate> m_delegate;
  std::string m_sdkVersion;
};

}  // namespace Tessaroc
