/*
 * Carries Adjust events and deep links to QevAdjust, and handles the iOS tracking permission. The
 * link requests return nothing: their outcome comes through three callbacks, which log it and
 * raise a success or failure event on the bus. OnDealIDFAAbout reads the current status and may
 * ask for permission; the answer reaches OnRequestIDFATrackingAuthorization, which reports a grant
 * to Adjust and to analytics.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/bridge/qev_settings.h"
#include "sdk/controller/reporting.h"

namespace SDK {

using namespace Tessaroc;

void SDKController::TrackAdjustEvent(const std::string& adjustEventNameToken) {
  Guarded("[qz] Track AdjustEvent Failed", [&] {
    QevAdjust::Instance().trackEvent(adjustEventNameToken);
    Log("[qz] Track AdjustEvent");
  });
}

void SDKController::BuildShortDynamicLink(const std::string& beanJsonStr) {
  Log("[qz] Adjust deeplink BuildShortDynamicLink beanJsonStr:{0}", beanJsonStr);
  QevAdjust::Instance().buildShortDynamicLink(QevShortDynamicLinkBean(beanJsonStr));
}

void SDKController::ShareToMessenger(const std::string& beanJsonStr) {
  Log("[qz] Adjust deeplink ShareToMessenger beanJsonStr:{0}", beanJsonStr);
  QevAdjust::Instance().shareToMessenger(QevShortDynamicLinkBean(beanJsonStr));
}

void SDKController::RequestPayload() {
  Log("[qz] Adjust deeplink RequestPayload");
  QevAdjust::Instance().requestPayload();
}

void SDKController::OnBuildShortLinkCallback(const std::optional<std::string>& shortLink, const QevFailure& error) {
  if (error) {
    Log("[qz] Adjust deeplink OnBuildShortLinkCallback Fail!!!! shortLink = {0}, errorCode = {1}", shortLink,
        Code(error));
    // A failure carries two arguments, the link at 0 and the error at 1, while success carries
    // just the link. An absent link still takes its place as an empty Value, so the error's index
    // does not move.
    return Raise(Ids::SDK_AdjustDeeplink_BuildShortLink_Fail, shortLink, error);
  }
  Log("[qz] Adjust deeplink OnBuildShortLinkCallback OK!!!!! shortLink = {0}", shortLink);
  Raise(Ids::SDK_AdjustDeeplink_BuildShortLink_Success, shortLink);
}

void SDKController::OnRequestPayloadCallback(const std::optional<std::string>& payload, const QevFailure& error) {
  // An absent payload and an empty one both show as "empty payload", and `*payload` is reached
  // only when there is text. The events below still carry the original.
  const std::string shown = payload.value_or("").empty() ? "empty payload" : *payload;
  if (error) {
    Log("[qz] Adjust deeplink OnRequestPayloadCallback Fail!!!! payload = {0}, errorCode = {1}", shown, Code(error));
    return Raise(Ids::SDK_AdjustDeeplink_RequestPayload_Fail, payload, error);
  }
  Log("[qz] Adjust deeplink OnRequestPayloadCallback OK!!!! payload = {0}", shown);
  Raise(Ids::SDK_AdjustDeeplink_RequestPayload_Success, payload);
}

void SDKController::OnShareToMessengerCallback(const QevFailure& error) {
  if (error) {
    Log("[qz] Adjust deeplink OnShareToMessengerCallback Fail!!!! errorCode = {0}", Code(error));
    return Raise(Ids::SDK_AdjustDeeplink_ShareToMessenger_Fail, error);
  }
  Log("[qz] Adjust deeplink OnShareToMessengerCallback OK!!!!");
  Raise(Ids::SDK_AdjustDeeplink_ShareToMessenger_Success);
}

void SDKController::OnDealIDFAAbout() {
  using enum QevIDFAAuthorizationStatus;
  const QevIDFAAuthorizationStatus status = Device().GetIDFATrackingAuthorization();
  Log("[qz] Sdk IDFA currStatus is {0} !!!", status);
  if (status == Unkown) return Log("[qz] Sdk IDFA AuthorizationStatus Unknow!!!");
  if (status == SystemLoweriOS14) return Log("[qz] Sdk IDFA System Lower iOS14 !!!");
  if (status == Denied) return Log("[qz] Sdk IDFA master switch is off, either or IDFA authorization is off!!!");
  // NotDetermined and the remaining statuses, Authorized among them, both go on to the request;
  // only the log line differs.
  Log(status == NotDetermined ? "[qz] Sdk IDFA RequestIDFATrackingAuthorization !!!"
                              : "[qz] Sdk IDFA state default, to RequestIDFATrackingAuthorization !!!");
  Device().RequestIDFATrackingAuthorization();
}

void SDKController::OnRequestIDFATrackingAuthorization(QevIDFAAuthorizationStatus status) {
  Log("[qz] sdkt OnRequestIDFATrackingAuthorization, status = {0}.", status);
  // All three conditions must hold, and the channel is compared exactly, so "AppStore" sends
  // nothing.
  if (status != QevIDFAAuthorizationStatus::Authorized || !sdkInstallOnStart || AppChannel() != "appstore") return;
  // Both calls catch their own failures, so an error from Adjust does not keep the analytics event
  // from being sent.
  TrackAdjustEvent(Internal::QevSettings::Instance().trackingAuthorizedEventToken);
  TrackEvent("IDFA", QevDataChannelType::GOOGLE_ANALYTICS);
}

}  // namespace SDK
