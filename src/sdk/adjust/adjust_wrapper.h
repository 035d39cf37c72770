#pragma once

#include <optional>

#include "sdk/adjust/short_link_bean.h"
#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// Hears the results of the attribution operations. No error means success; a link or payload that the message lacks,
/// or holds as null, is absent.
class IAdjustDelegate {
 public:
  virtual ~IAdjustDelegate() = default;

  virtual void OnBuildShortLinkCallback(const std::optional<std::string>& shortLink, const QevFailure& error) = 0;
  virtual void OnRequestPayloadCallback(const std::optional<std::string>& payload, const QevFailure& error) = 0;
  virtual void OnShareToMessengerCallback(const QevFailure& error) = 0;
};

/// What a platform provides of attribution.
class BaseAdjustWrapper {
 public:
  virtual ~BaseAdjustWrapper() = default;

  virtual void SetDelegate(const Host::Ref<IAdjustDelegate>& callback) = 0;
  virtual void initAdjustSDK() = 0;
  virtual void trackEvent(const std::string& eventToken) = 0;
  virtual std::string getADID() = 0;
  virtual std::string getCampaign() = 0;
  virtual std::string getAdjustAttribution() = 0;
  virtual bool isHighQualityUserFromAds() = 0;
  virtual void buildShortDynamicLink(const QevShortDynamicLinkBean& bean) = 0;
  virtual void shareToMessenger(const QevShortDynamicLinkBean& bean) = 0;
  virtual void requestPayload() = 0;
};

namespace Android {

class QevAdjustAndroid : public BaseAdjustWrapper, protected JavaModule {
 public:
  QevAdjustAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevAdjustWrapper") {}

  void SetDelegate(const Host::Ref<IAdjustDelegate>& callback) override;
  void initAdjustSDK() override {}
  void trackEvent(const std::string& eventToken) override { Call("adjustTrackEvent", eventToken); }
  std::string getADID() override { return Call<std::string>("getAdjustId"); }
  std::string getCampaign() override { return Call<std::string>("getCampaign"); }
  std::string getAdjustAttribution() override { return Call<std::string>("getAdjustAttribution"); }
  bool isHighQualityUserFromAds() override { return Call<bool>("isHighQualityUserFromAds"); }
  void buildShortDynamicLink(const QevShortDynamicLinkBean& bean) override {
    Call("buildShortDynamicLink", bean.ToJsonString());
  }
  void shareToMessenger(const QevShortDynamicLinkBean& bean) override { Call("shareToMessenger", bean.ToJsonString()); }
  void requestPayload() override { Call("requestPayload"); }
};

}  // namespace Android

}  // namespace Tessaroc
