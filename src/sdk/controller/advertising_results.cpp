/*
 * Turns the advertising module's text messages into game events. OnAdvertisingCommon() queues each
 * text for the main thread, where Dispatch() parses it, gathers the common fields in an AdResult
 * and picks a handler by the callback name. The handler logs the result and raises the matching
 * event. Small helpers read the ad's duty, which may come as a name, a number or not at all.
 */
#include "sdk/controller/sdk_controller.h"

#include "base/text.h"
#include "sdk/controller/reporting.h"

namespace SDK {

using namespace Tessaroc;

namespace {

/// What the handlers of all advertising messages may need.
struct AdResult {
  // Refers to Dispatch()'s local message, so an AdResult must not outlive that call.
  const Message& message;
  // RewardAd when the message has no duty or none that can be read.
  QevAdvertisingDuty duty;
  std::optional<std::string> adUnitId;
  QevFailure error;
};

// Accepts an enumerator's name or a number written as text: "RewardAd" is matched by name, while
// "2" becomes the enumerator with value 2. Text that is neither is logged as a failure and gives
// RewardAd.
QevAdvertisingDuty ParseDuty(const std::string& text) {
  Log("[qz] Advertising OnAdvertisingCommon ad_duty is string");
  std::optional<QevAdvertisingDuty> duty = ParseEnum<QevAdvertisingDuty>(text);
  if (const auto number = ParseNumber<int>(text)) duty = static_cast<QevAdvertisingDuty>(*number);
  Log(duty
          ? "[qz] Advertising OnAdvertisingCommon ad_duty string to QevAdvertisingDuty success! ad_dutyStr = {0}"
          : "[qz] Advertising OnAdvertisingCommon ad_duty string string to QevAdvertisingDuty Fail!!! ad_dutyStr = {0}",
      text);
  return duty.value_or(QevAdvertisingDuty::RewardAd);
}

// Serves just the log line for an unreadable duty. Texts never get here, because ReadDuty()
// handles them first.
const char* TypeName(const Value& value) {
  if (value.IsNone()) return "null";
  if (value.TryGet<bool>()) return "Boolean";
  if (value.TryGet<int64_t>()) return "Int64";
  return value.TryGet<double>() ? "Double" : "Object";
}

QevAdvertisingDuty ReadDuty(const Message& message) {
  if (!message.Has("ad_duty")) return QevAdvertisingDuty::RewardAd;
  const Value& duty = message["ad_duty"];
  if (const auto* text = duty.TryGet<std::string>()) return ParseDuty(*text);
  // The range check comes before the cast to keep large numbers from being cut down to int. For
  // example, 5000000000 exceeds 2147483647, so it is logged as "Int64" and RewardAd is returned.
  if (const auto* number = duty.TryGet<int64_t>(); number && std::in_range<int>(*number)) {
    Log("[qz] Advertising OnAdvertisingCommon ad_duty is int");
    return static_cast<QevAdvertisingDuty>(*number);
  }
  Log("[qz] Advertising OnAdvertisingCommon ad_duty is unknown type = {0}", TypeName(duty));
  return QevAdvertisingDuty::RewardAd;
}

void OnAdvertisingInited(const AdResult& ad) {
  const std::optional<std::string> platform = ad.message.TextOrNull("ad_platform");
  Log("[qz] Advertising OnAdvertisingInited adPlatformName = {0}", platform);
  Raise(Ids::SDK_Advertising_Inited_Success, platform);
}

// Raises the ad unit, the amount and the currency name, in that order; the duty is not part of
// this event.
void OnRewarded(const AdResult& ad) {
  const double amount = ad.message.Real("amount");
  const std::optional<std::string> currency = ad.message.TextOrNull("name");
  Log("[qz] Advertising OnRewarded adUnitId = {0}, currencyAmount = {1}, currencyName = {2}", ad.adUnitId, amount,
      currency);
  Raise(Ids::SDK_Advertising_Rewarded, ad.adUnitId, amount, currency);
}

void OnShouldShowGDPR(const AdResult& ad) {
  const int status = ad.message.Int("status");
  Log("[qz] Advertising OnShouldShowGDPR status = {0}", status);
  Raise(Ids::SDK_Advertising_ShouldShowGDPR, status);
}

void OnShowGDPRSuccess() {
  Log("[qz] Advertising OnShowGDPRSuccess");
  Raise(Ids::SDK_Advertising_ShowGDPR_Success);
}

// For failures that concern no single ad: the event carries the error alone. ReportAd() and
// ReportAdFailure() put the duty and the ad unit first.
void ReportFailure(const char* handler, int id, const AdResult& ad) {
  Log("[qz] Advertising {0} errorCode = {1}", handler, Code(ad.error));
  Raise(id, ad.error);
}

void ReportAd(const char* handler, int id, const AdResult& ad) {
  Log("[qz] Advertising {0} duty = {1}, adUnitId = {2}", handler, ad.duty, ad.adUnitId);
  Raise(id, ad.duty, ad.adUnitId);
}

void ReportAdFailure(const char* handler, int id, const AdResult& ad) {
  Log("[qz] Advertising {0} duty = {1}, adUnitId = {2}, errorCode = {3}", handler, ad.duty, ad.adUnitId,
      Code(ad.error));
  Raise(id, ad.duty, ad.adUnitId, ad.error);
}

void Dispatch(const std::string& result) {
  Log("[qz] Advertising OnAdvertisingCommon commonResultAction Start Execute, result = {0}", result);
  const Message message(result);
  const std::string name = message.FindText("callback_function_name").value_or("");
  // A message without a callback name selects no handler, so it is dropped before the other fields
  // are read.
  if (name.empty()) return;

  // Filled the same way for every message, so handlers must use only the fields their callback
  // provides.
  const AdResult ad{message, ReadDuty(message), message.FindText("adunitId"), FindErrorOf(message)};
  // Names are compared exactly, including case. One that matches no line raises no event and
  // leaves only the log line above.
  if (name == "onAdvertisingInited") return OnAdvertisingInited(ad);
  if (name == "onAdvertisingFail") return ReportFailure("OnAdvertisingFail", Ids::SDK_Advertising_Inited_Fail, ad);
  if (name == "onAdLoaded") return ReportAd("OnAdLoaded", Ids::SDK_Advertising_Load_Success, ad);
  if (name == "onAdFailedToLoad") return ReportAdFailure("OnAdFailedToLoad", Ids::SDK_Advertising_Load_Fail, ad);
  if (name == "onAdShown") return ReportAd("OnAdShown", Ids::SDK_Advertising_Show_Success, ad);
  if (name == "onAdFailedToShow") return ReportAdFailure("OnAdFailedToShow", Ids::SDK_Advertising_Show_Fail, ad);
  if (name == "onAdClosed") return ReportAd("OnAdClosed", Ids::SDK_Advertising_Closed, ad);
  if (name == "onAdClicked") return ReportAd("OnAdClicked", Ids::SDK_Advertising_Clicked, ad);
  if (name == "onRewarded") return OnRewarded(ad);
  if (name == "onShouldShowGDPR") return OnShouldShowGDPR(ad);
  if (name == "onShowGDPRSuccess") return OnShowGDPRSuccess();
  if (name == "onShowGDPRFailed") return ReportFailure("OnShowGDPRFailed", Ids::SDK_Advertising_ShowGDPR_Fail, ad);
}

}  // namespace

void SDKController::OnAdvertisingCommon(const std::string& result) {
  Log("[qz] Advertising OnAdvertisingCommon result = {0}", result);
  // The text is captured by copy because the task may run after this method has returned and the
  // caller's string is gone.
  QevSdk::MainThreadEnqueue({this, [result] { Dispatch(result); }});
}

}  // namespace SDK
