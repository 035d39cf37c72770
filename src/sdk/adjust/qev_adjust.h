/*
 * Forwards attribution calls to the Android wrapper that QevFacade holds, after a check on the
 * delegate and on the event token. A refused argument is logged as an error and never reaches the
 * wrapper. The other calls pass straight through, and their results come back unchanged.
 */
#pragma once

#include "sdk/adjust/adjust_wrapper.h"
#include "sdk/bridge/qev_facade.h"

namespace Tessaroc {

/// Attribution. An event's token is never logged.
class QevAdjust final : public QevFacade<QevAdjust, Android::QevAdjustAndroid> {
 public:
  using IDelegate = IAdjustDelegate;

  QevAdjust& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
    // The lambda captures by reference, which holds because AdoptDelegate runs it before returning
    // and does not store it.
    return AdoptDelegate(sdkDelegate, " `sdkDelegate` must not be null.", [&] { Wrapper().SetDelegate(sdkDelegate); });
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
};

}  // namespace Tessaroc
