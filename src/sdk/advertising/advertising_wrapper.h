/*
 * Defines what can be asked of ads on a platform, and carries it out on Android by calling static
 * methods of one Java class. Calls go down as a method name with its arguments, where network and
 * format first pass through Known. The load and show calls return nothing; what the platform has
 * to tell comes as JSON text to the callback given to SetDelegate, by way of the main thread's
 * queue. QevAdvertising holds the Android wrapper and registers itself as that callback.
 */
#pragma once

#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// The mediation network.
enum class QevAdvertisingType { QevHuawei = 0, QevAdmob = 2, QevTopon = 3, QevMax = 4 };
// NamedOr, which Known uses, finds only described enumerators, so a new network has to be added
// here too, or Java would get 0 for it.
BOOST_DESCRIBE_ENUM(QevAdvertisingType, QevHuawei, QevAdmob, QevTopon, QevMax)

/// The ad's format.
BOOST_DEFINE_ENUM_CLASS(QevAdvertisingDuty, RewardAd, InterstitialAd, OpenAd)

/// Hears every message of the platform, as JSON text.
class IQevAdvertisingNativeCallback {
 public:
  virtual ~IQevAdvertisingNativeCallback() = default;

  virtual void OnAdvertisingCommon(const std::string& result) = 0;
};

/// What a platform provides of advertising.
class BaseAdvertisingWrapper {
 public:
  virtual ~BaseAdvertisingWrapper() = default;

  virtual void SetDelegate(const Host::Ref<IQevAdvertisingNativeCallback>& callback) = 0;
  virtual void Install() = 0;
  virtual void LoadRewardAd(QevAdvertisingType type, const std::string& adunitId) = 0;
  virtual void ShowRewardAd(QevAdvertisingType type, const std::string& adunitId) = 0;
  virtual void LoadAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) = 0;
  virtual void ShowAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) = 0;
  virtual void UseOpenAd(bool isOpen, const std::string& adUnitId) = 0;
  virtual bool HasAdLoaded(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) = 0;
  virtual bool IsModuleInstalled(QevAdvertisingType type) = 0;
  virtual void ShowMaxDebuggerTool() = 0;
  virtual bool IsShouldShowConsentRevocation(QevAdvertisingType type) = 0;
  virtual void ShowConsentRevocation(QevAdvertisingType type) = 0;
};

namespace Android {

// Inherits JavaModule as protected, so that Call stays out of reach for users of the wrapper.
class QevAdvertisingAndroid : public BaseAdvertisingWrapper, protected JavaModule {
 public:
  QevAdvertisingAndroid() : JavaModule("com.tessaroc.sdk.morva3d.advertising.QevAdvertisingMorvaWrapper") {}

  void SetDelegate(const Host::Ref<IQevAdvertisingNativeCallback>& callback) override;
  void Install() override { Call("install"); }
  void LoadRewardAd(QevAdvertisingType type, const std::string& adunitId) override {
    Call("loadRewardAd", Known(type), adunitId);
  }
  void ShowRewardAd(QevAdvertisingType type, const std::string& adunitId) override {
    Call("showRewardAd", Known(type), adunitId);
  }
  void LoadAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) override {
    Call("loadAd", Known(type), Known(duty), adunitId);
  }
  void ShowAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) override {
    Call("showAd", Known(type), Known(duty), adunitId);
  }
  void UseOpenAd(bool isOpen, const std::string& adUnitId) override { Call("useOpenAd", isOpen, adUnitId); }
  bool HasAdLoaded(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) override {
    // The Java side calls this isAdLoaded. Method names are passed as text, so a misspelt one
    // still compiles.
    return Call<bool>("isAdLoaded", Known(type), Known(duty), adunitId);
  }
  bool IsModuleInstalled(QevAdvertisingType type) override { return Call<bool>("isModuleInstalled", Known(type)); }
  void ShowMaxDebuggerTool() override { Call("ShowMaxDebuggerTool"); }
  bool IsShouldShowConsentRevocation(QevAdvertisingType type) override {
    return Call<bool>("IsShouldShowConsentRevocation", Known(type));
  }
  void ShowConsentRevocation(QevAdvertisingType type) override { Call("ShowConsentRevocation", Known(type)); }
  // Absent from BaseAdvertisingWrapper and not forwarded by QevAdvertising, so it is reached
  // through the facade's Wrapper().
  void StartAdmobTestSuit() { Call("admobTestSuit"); }

 private:
  /// Java gets 0 for a value without a name.
  template <class Enum>
  static Enum Known(Enum value) {
    // QevAdvertisingType has no 1: 3 comes back as QevTopon, while 1 matches nothing and gives
    // Enum{}, the enumerator with value 0.
    return NamedOr(static_cast<int>(value), Enum{});
  }
};

}  // namespace Android

}  // namespace Tessaroc
