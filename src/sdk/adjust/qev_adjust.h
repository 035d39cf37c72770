#pragma once

#include "base/global.h"
#include "sdk/adjust/adjust_wrapper.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

/// Attribution. An event's token is never logged.
class QevAdjust final : public Android::QevAdjustAndroid {
 public:
  using IDelegate = IAdjustDelegate;

  static QevAdjust& Instance() { return Global<QevAdjust>(); }

  void SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) override {
    if (!sdkDelegate) return SdkLog::Error(" `sdkDelegate` must not be null.");
    QevAdjustAndroid::SetDelegate(sdkDelegate);
  }

  void initAdjustSDK() override {
    SdkLog::Debug("Adjust SDK init");
    QevAdjustAndroid::initAdjustSDK();
  }

  void trackEvent(const std::string& eventToken) override {
    if (eventToken.empty()) return SdkLog::Error("trackEvent `eventToken` must not be empty.");
    SdkLog::Debug("Adjust trackEvent");
    QevAdjustAndroid::trackEvent(eventToken);
  }
};

}  // namespace Tessaroc
