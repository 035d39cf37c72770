/*
 * Forwards the game's advertising calls to the QevAdvertising singleton, logging the arguments of
 * most of them first. Loading and showing return nothing; their results come as messages to
 * OnAdvertisingCommon(), which turns them into events. The queries return their answer directly.
 * Two settings bypass the singleton and go to the device's configuration parameters.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

using namespace Tessaroc;

namespace {

QevAdvertising& Ads() { return QevAdvertising::Instance(); }

}  // namespace

// The one call here that runs inside Guarded(). The success line follows Install(), so an
// exception skips it; the outcome of the initialization itself comes later as an event.
void SDKController::AdvertisingInstall() {
  Guarded("[qz] Advertising Install Fail", [] {
    Ads().Install();
    Log("[qz] Advertising Install OKKKK! ");
  });
}

// Takes no duty, unlike LoadAd(), which names the kind of ad explicitly.
void SDKController::LoadRewardAd(QevAdvertisingType type, const std::string& adUnitId) {
  Log("[qz] Advertising LoadRewardAd, type = {0}, adUnitId = {1}", type, adUnitId);
  Ads().LoadRewardAd(type, adUnitId);
}

void SDKController::ShowRewardAd(QevAdvertisingType type, const std::string& adUnitId) {
  Log("[qz] Advertising ShowRewardAd, type = {0}, adUnitId = {1}", type, adUnitId);
  Ads().ShowRewardAd(type, adUnitId);
}

void SDKController::LoadAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adUnitId) {
  Log("[qz] Advertising LoadAd, type = {0}, duty = {1}, adUnitId = {2}", type, duty, adUnitId);
  Ads().LoadAd(type, duty, adUnitId);
}

void SDKController::ShowAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adUnitId) {
  Log("[qz] Advertising ShowAd, type = {0}, duty = {1}, adUnitId = {2}", type, duty, adUnitId);
  Ads().ShowAd(type, duty, adUnitId);
}

void SDKController::UseOpenAd(bool isOpen, const std::string& adUnitId) {
  Log("[qz] Advertising UseOpenAd isOpen = {0}, adUnitId = {1}", isOpen, adUnitId);
  Ads().UseOpenAd(isOpen, adUnitId);
}

// Answers at once, so a game can ask before ShowAd() instead of keeping track of load events.
bool SDKController::HasAdLoaded(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId) {
  Log("[qz] Advertising Check HasAdLoaded, type = {0}, duty = {1}, adunitId = {2}", type, duty, adunitId);
  return Ads().HasAdLoaded(type, duty, adunitId);
}

bool SDKController::IsModuleInstalled(QevAdvertisingType type) {
  Log("[qz] Advertising Check IsModuleInstalled, type = {0}", type);
  return Ads().IsModuleInstalled(type);
}

void SDKController::ShowMaxDebuggerTool() {
  Log("[qz] Advertising ShowMaxDebuggerTool");
  Ads().ShowMaxDebuggerTool();
}

bool SDKController::IsShouldShowConsentRevocation(QevAdvertisingType type) {
  Log("[qz] Advertising Check IsShouldShowConsentRevocation, type = {0}", type);
  return Ads().IsShouldShowConsentRevocation(type);
}

void SDKController::ShowConsentRevocation(QevAdvertisingType type) {
  Log("[qz] Advertising ShowConsentRevocation, type = {0}", type);
  Ads().ShowConsentRevocation(type);
}

// Stored under a configuration key rather than passed to Ads(), and not logged. SetMaxAdKeyWords()
// works the same way with its own key.
void SDKController::SetMaxB2bAdLoadManner(const std::string& value) {
  Device().setConfigParams(QevDataConfigParams::DISABLE_B2B_AD_UNIT_IDS, value);
}

void SDKController::SetMaxAdKeyWords(const std::string& keywords) {
  Device().setConfigParams(QevDataConfigParams::AD_MAX_KEYWORDS, keywords);
}

}  // namespace SDK
