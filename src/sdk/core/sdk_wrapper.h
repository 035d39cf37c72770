/*
 * Defines what the SDK's core needs from a platform and implements it for Android by forwarding to
 * a Java object. Each forward names its Java method in a string, so the compiler does not check
 * that name or the argument list. QevSdk is the caller and does the argument checks first. The
 * outcome of an installation comes back through ISdkDelegate, which therefore has to be set before
 * Install.
 */
#pragma once

#include "sdk/bridge/java_module.h"
#include "sdk/bridge/qev_language.h"

namespace Tessaroc {

/// Hears how the installation ended.
class ISdkDelegate {
 public:
  virtual ~ISdkDelegate() = default;

  // Dispatch in the Android wrapper picks between these two by the name in the Java message; a
  // message with another name is dropped.
  virtual void OnSdkInstallSuccess(const std::string& config) = 0;
  virtual void OnSdkInstallError(const QevFailure& error) = 0;
};

/// What a platform provides of the SDK's core.
class BaseSdkWrapper {
 public:
  virtual ~BaseSdkWrapper() = default;

  virtual void SetDelegate(const Host::Ref<ISdkDelegate>& callback) = 0;
  virtual void Install() = 0;
  virtual void SetDebug(bool isDebug) = 0;
  virtual void SetGameLanguage(QevLanguage language) = 0;
  virtual bool IsSdkInstalled() = 0;
  virtual void startGameServer() = 0;
  virtual void endGameServer() = 0;
  // The last argument is a sum of QevDataChannelType bits.
  virtual void traceData(const std::string& nameEvent, const std::string& paramJson, int switchDataChannel) = 0;
  virtual void LogUserLogin(const std::string& uid) = 0;
  virtual void LogNewUser(const std::string& uid) = 0;
  virtual void LogUserLogout() = 0;
  // Levels travel as text, so level 12 is passed as "12".
  virtual void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                                 const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) = 0;
};

namespace Android {

// JavaModule is a protected base: the forwards can use Call, while users of the class cannot reach
// Java except through these methods.
class QevSdkAndroid : public BaseSdkWrapper, protected JavaModule {
 public:
  /// Logs the lookups that fail, of the host's Java class and of the current activity.
  QevSdkAndroid();

  void SetDelegate(const Host::Ref<ISdkDelegate>& callback) override;
  void Install() override { Call("install", ""); }
  void SetDebug(bool isDebug) override { Call("setDebug", isDebug); }
  void SetGameLanguage(QevLanguage language) override { Call("setGameLanguage", language); }
  // Unlike the plain forwards, this needs Java's answer before it can return.
  bool IsSdkInstalled() override { return Call<bool>("isSdkInstalled"); }
  /// The Java side's own version; the facade reads the built-in one.
  std::string GetSdkVersion() { return Call<std::string>("getSdkVersion"); }
  void startGameServer() override { Call("startGameServer"); }
  void endGameServer() override { Call("endGameServer"); }
  void traceData(const std::string& nameEvent, const std::string& paramJson, int switchDataChannel) override {
    Call("traceData", nameEvent, paramJson, switchDataChannel);
  }
  void LogUserLogin(const std::string& uid) override { Call("logUserLogin", uid); }
  void LogNewUser(const std::string& uid) override { Call("logNewUser", uid); }
  void LogUserLogout() override { Call("logUserLogout"); }
  void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                         const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) override {
    // Java receives these by position. The first five are all strings, so swapping two of them
    // would still compile and would file the values under the wrong names.
    Call("logUserInfoUpdate", serverId, userId, userName, userLevel, userVipLevel, isPaidUser);
  }
};

}  // namespace Android

}  // namespace Tessaroc
