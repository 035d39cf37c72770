/*
 * Stands between the game and the platform's ad wrapper. Requests go down unchanged through
 * Wrapper(). Messages come up through OnAdvertisingCommon, which sends them to the game's
 * delegate, except revenue notices: for these the delegate gets a record and returns the one to
 * report, and ReportIncome traces it. SetDelegate has to be called before messages can arrive,
 * because it is what registers the facade with the platform.
 */
#pragma once

#include "sdk/advertising/ad_income_data.h"
#include "sdk/advertising/advertising_wrapper.h"
#include "sdk/bridge/qev_facade.h"

namespace Tessaroc {

/// Reports each ad's revenue to analytics, and passes all other messages on as they are.
class QevAdvertising final : public QevFacade<QevAdvertising, Android::QevAdvertisingAndroid>,
                             public IQevAdvertisingNativeCallback,
                             public Trackable {
 public:
  using QevAdvertisingType = Tessaroc::QevAdvertisingType;
  using QevAdvertisingDuty = Tessaroc::QevAdvertisingDuty;

  class IQevAdvertisingCallback {
   public:
    virtual ~IQevAdvertisingCallback() = default;

    // Gets the whole message text, callback name included.
    virtual void OnAdvertisingCommon(const std::string& result) = 0;
    /// Returns the record to report, or nothing.
    virtual std::optional<AdIncommeData> OnAdIncomeNotice(AdIncommeData data, const std::string& adunitId,
                                                          QevAdvertisingDuty type) = 0;
  };

  /// The first delegate stays for as long as it lives.
  QevAdvertising& SetDelegate(const Host::Ref<IQevAdvertisingCallback>& sdkDelegate);

  // This and the requests below do no checks of their own; a network or format without a name
  // becomes 0 in the Android wrapper.
  void Install() { Wrapper().Install(); }
  void LoadRewardAd(QevAdvertisingType type, const std::string& adunitId) { Wrapper().LoadRewardAd(type, adunitId); }
  void ShowRewardAd(QevAdvertisingType type, const std::string& adunitId) { Wrapper().ShowRewardAd(type, adunitId); }
  void LoadAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) {
    Wrapper().LoadAd(type, duty, adunitId);
  }
  void ShowAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) {
    Wrapper().ShowAd(type, duty, adunitId);
  }
  void UseOpenAd(bool isOpen, const std::string& adUnitId) { Wrapper().UseOpenAd(isOpen, adUnitId); }
  bool HasAdLoaded(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) {
    return Wrapper().HasAdLoaded(type, duty, adunitId);
  }
  bool IsModuleInstalled(QevAdvertisingType type) { return Wrapper().IsModuleInstalled(type); }
  void ShowMaxDebuggerTool() { Wrapper().ShowMaxDebuggerTool(); }
  bool IsShouldShowConsentRevocation(QevAdvertisingType type) { return Wrapper().IsShouldShowConsentRevocation(type); }
  void ShowConsentRevocation(QevAdvertisingType type) { Wrapper().ShowConsentRevocation(type); }

  void OnAdvertisingCommon(const std::string& message) override;

 private:
  // Uses m_delegate without a check, so the caller must have found it set.
  void ReportIncome(const AdIncommeData& data);

  Host::Ref<IQevAdvertisingCallback> m_delegate;
};

}  // namespace Tessaroc
