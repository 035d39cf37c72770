#pragma once

#include "base/global.h"
#include "sdk/adjust/adjust_wrapper.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

/// Attribution. An event's token is never logged.
class QevAdjust final {
 public:
  using IDelegate = IAdjustDelegate;

  static QevAdjust& Instance() { return Global<QevAdjust>(); }

  /// Returns this facade, so that calls can follow.
  QevAdjust& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
    if (!sdkDelegate) {
      SdkLog::Error(" `sdkDelegate` must not be null.");
    } else {
      Wrapper().SetDelegate(sdkDelegate);
    }
    return *this;
  }

  void initAdjustSDK() {
    SdkLog::Debug("Adjust SDK init");
    Wrapper().initAdjustSDK();
  }

  void trackEvent(const std::string& eventToken) {
    if (eventToken.empty()) return SdkLog::Error("trackEvent `eventToken` must not be empty.");
    SdkLog::Debug("Adjust trackEvent");
    Wrapper().trackEvent(eventToken);
  }

  std::string getADID() { return Wrapper().getADID(); }
  std::string getCampaign() { return Wrapper().getCampaign(); }
  std::string getAdjustAttribution() { return Wrapper().getAdjustAttribution(); }
  bool isHighQualityUserFromAds() { return Wrapper().isHighQualityUserFromAds(); }
  void buildShortDynamicLink(const QevShortDynamicLinkBean& bean) { Wrapper().buildShortDynamicLink(bean); }
  void shareToMessenger(const QevShortDynamicLinkBean& bean) { Wrapper().shareToMessenger(bean); }
  void requestPayload() { Wrapper().requestPayload(); }

  BaseAdjustWrapper& Wrapper() { return m_wrapper; }

 private:
  Android::QevAdjustAndroid m_wrapper;
};

}  // namespace Tessaroc
