/*
 * Gives the game one object that both calls the platform SDK and receives its answers. Public
 * operations forward to the platform's singletons, and the platform replies through the delegate
 * overrides, which raise events, keep state, log or do nothing. The private lifecycle methods tie
 * this together: OnCreate subscribes to the trace events, OnFirstFrame may install, and OnUpdate
 * repeats a failed install. The delegates for accounts, support, surveys, attribution and
 * advertising are attached when the install succeeds, so those operations belong after
 * SDK_Install_Success.
 */
#pragma once

#include "core/events/aot_event_manager.h"
#include "core/locale/localization_manager.h"
#include "core/singletons/mono_singleton.h"
#include "sdk/account/qev_account.h"
#include "sdk/adjust/qev_adjust.h"
#include "sdk/advertising/qev_advertising.h"
#include "sdk/analytics/qev_thinking_game.h"
#include "sdk/core/qev_sdk.h"
#include "sdk/removal/remove_account.h"
#include "sdk/support/qev_helpshift.h"
#include "sdk/survey/qev_survey.h"

namespace SDK {

using Tessaroc::AdIncommeData;
using Tessaroc::QevAccountRemoveGeneralStatus;
using Tessaroc::QevAccountType;
using Tessaroc::QevAdvertisingDuty;
using Tessaroc::QevAdvertisingType;
using Tessaroc::QevBaseRemovalAccountInfo;
using Tessaroc::QevFailure;
using Tessaroc::QevIDFAAuthorizationStatus;
using Tessaroc::QevSession;
using Tessaroc::QevSocialInfo;
using Tessaroc::QevSwitchAccountStatus;
using Tessaroc::ValueMap;

/// The game's one way to the platform SDK; the first scene carries it. Operations return at once, and results arrive as
/// events on the bus, in which records, lists and enumerations are boxed. Main thread only, unless said otherwise.
///
/// A guarded operation logs a failed call to the platform; any other lets the exception through.
class SDKController final : public Framework::Utils::MonoSingleton<SDKController>,
                            public Tessaroc::QevSdk::IDelegate,
                            public Tessaroc::QevSdkUtils::IUtilDelegate,
                            public Tessaroc::QevAccount::IDelegate,
                            public Tessaroc::QevHelpshift::IDelegate,
                            public Tessaroc::QevSurvey::IDelegate,
                            public Tessaroc::QevAdjust::IDelegate,
                            public Tessaroc::QevAdvertising::IQevAdvertisingCallback,
                            public Tessaroc::QevRemoveAccount::IDelegate {
 public:
  // Passed to QueryDeviceLevel as the game name once the installation succeeds.
  static constexpr const char* DEIVCE_API_PROJECT_NAME = "ZOQ";

  // The analytics events of the trace.
  static constexpr const char* Trace_CheckHotUpdate = "hotfix_detect";
  // HandleTraceEvent_HotUpdating picks one of these three by the phase "start", "success" or
  // "fail". The strings are the names under which events are sent, so a change of spelling or
  // case, such as the capital in "hotfix_Failed", makes a different event.
  static constexpr const char* Trace_HotUpdate_Start = "hotfix_start";
  static constexpr const char* Trace_HotUpdate_Failed = "hotfix_Failed";
  static constexpr const char* Trace_HotUpdate_Success = "hotfix_success";
  static constexpr const char* Trace_Rssloading_Start = "rssloading_start";
  static constexpr const char* Trace_Rssloading_Fail = "rssloading_fail";
  static constexpr const char* Trace_Rssloading_Success = "rssloading_success";

  /// The distribution channel, which Boot sets.
  static std::string& AppChannel();

  void Describe(Host::Fields& fields) override;

  /// Installs on the first frame. Only without it is a failed install raised as an event.
  bool sdkInstallOnStart = true;
  /// Repeats a failed install after 2 s of game time, this often in all.
  bool failedAutoTry = true;
  // Counts repeats, not installs: with 3, the first install may be followed by three more. Zero or
  // less allows none, even with failedAutoTry set.
  int MAXATTOTRYCOUNT = 3;

  // Installation.
  void SDKInstall();
  // Does the work of SDKInstall, which just logs and calls this. It returns early when the SDK is
  // installed; otherwise it sets three delegates and installs.
  void QevInstall();
  bool IsSdkInstalled();
  static void SetSDKEnvironment(bool value);
  static bool GetEnvironmentState();
  // Reads the saved "locale" setting and passes the matching language to SetGameLanguage. It runs
  // after a successful install; call it again when the saved locale changes, since the controller
  // does not watch the setting.
  void LoadGameLanguage();

  // Installation, guarded.
  void SetGameLanguage(Framework::Locale::CustomSystemLanguage systemLanguage);
  void QueryDeviceLevel(const std::string& gameName);

  // Signing in.
  void Login();
  void PGSLogin();
  void LoginByAccountType(QevAccountType accountType);
  void Logout();
  bool IsUserLoggedIn();
  bool IsSigninAppleAvailable();
  /// -999 without a session.
  int GetAccountLoginType();
  /// As JSON, with its key.
  std::optional<std::string> GetAccountSession();

  // The account, guarded. `csc` is a country calling code, and `token` an SMS code.
  void StartGameServer();
  void EndGameServer();
  void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                         const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser);
  void GetAccountBindInfos();
  void BindAccount(QevAccountType accountType);
  void BindOrLogin(QevAccountType accountType);
  // Takes the account type as a plain int, unlike BindAccount and BindOrLogin, so the compiler
  // does not check that the number is a valid type.
  void BindOrLoginWithAgainConfirmLogin(int accountType);
  void AgainConfirmLogin(bool login);
  void RegisterWithEmail(const std::string& email, const std::string& password);
  void LoginWithEmail(const std::string& email, const std::string& password);
  void BindWithEmail(const std::string& email, const std::string& password);
  void SendSmsWithMobile(const std::string& phoneNumber, const std::string& csc, const std::string& type);
  // The parameters are all strings, so a wrong order compiles. RegisterWithMobile, BindWithMobile
  // and ResetPasswordMobile take the SMS code third and the password fourth; LoginWithMobile has
  // no code and takes the password third.
  void RegisterWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                          const std::string& password);
  void LoginWithMobile(const std::string& mobile, const std::string& csc, const std::string& password);
  void BindWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                      const std::string& password);
  void ResetPasswordMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                           const std::string& password);
  void RequestCountryCallingCode();

  // Deleting the account.
  void RequestAccountRemovalStatus();
  void RevokeAccountRemoval();
  void RequestValidSocialList(const std::vector<QevAccountType>& typeList);
  void VerifyUserIdentity(const Tessaroc::QevRemovalAccountVerifyData& data);
  // Needs a QevBaseRemovalAccountInfo, the type that OnVerifyUserIdentityCallback receives as an
  // optional; test that optional before taking a value from it.
  void RemoveAccount(const QevBaseRemovalAccountInfo& info);

  // Attribution; the first is guarded.
  void TrackAdjustEvent(const std::string& adjustEventNameToken);
  // The JSON text is turned into a QevShortDynamicLinkBean before the call, and ShareToMessenger
  // does the same. An exception from either step reaches the caller. The result comes to
  // OnBuildShortLinkCallback.
  void BuildShortDynamicLink(const std::string& beanJsonStr);
  void ShareToMessenger(const std::string& beanJsonStr);
  void RequestPayload();
  /// Asks for leave to track, where the device's status allows it.
  void OnDealIDFAAbout();

  // Advertising; the first is guarded.
  void AdvertisingInstall();
  void LoadRewardAd(QevAdvertisingType type, const std::string& adUnitId);
  void ShowRewardAd(QevAdvertisingType type, const std::string& adUnitId);
  void LoadAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adUnitId);
  void ShowAd(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adUnitId);
  void UseOpenAd(bool isOpen, const std::string& adUnitId);
  bool HasAdLoaded(QevAdvertisingType type, QevAdvertisingDuty duty, const std::string& adunitId);
  bool IsModuleInstalled(QevAdvertisingType type);
  void ShowMaxDebuggerTool();
  bool IsShouldShowConsentRevocation(QevAdvertisingType type);
  void ShowConsentRevocation(QevAdvertisingType type);
  void SetMaxB2bAdLoadManner(const std::string& value);
  void SetMaxAdKeyWords(const std::string& keywords);

  // Support and surveys; the first three are guarded.
  void ShowConversation();
  void ShowFAQs();
  void RequestUnreadMessageCount();
  void SetCustomTags(const std::string& tagsJson);
  void ShowSurvey(const std::string& surveyHash, const std::string& paramsJson);

  // Analytics; the first two are guarded, and take a mask of QevDataChannelType.
  void TrackEvent(const std::string& eventName, int channelType);
  // Takes the same route as the overload without JSON, which passes an empty string as
  // `paramJson`.
  void TrackEvent(const std::string& eventName, const std::string& paramJson, int channelType);
  // Despite the similar name, this goes to QevThinkingGame, not to QevSdk as TrackEvent does, and
  // takes no channel mask.
  void TraceEvent(const std::string& eventName, const std::string& paramsJson);
  void TraceEvent(const std::string& eventName, const ValueMap& jsonData);
  void UserSet(Tessaroc::QevUserTraceType traceType, const std::string& paramsJson);
  void UserSet_AppVersion();
  std::string GetDistinctId();

  // Log sinks, for any thread. There is none until InitLogTrack, and each call of that adds one.
  static void InitLogTrack();
  static void AddTrackLog(const std::string& content);
  static void TryLogException(const std::exception& ex);

  // The device.
  /// By the network's address when the SDK has told it, else the device's, else the culture's; else "US".
  std::string GetCountry();
  // Gives fixed English text such as "WIFI" or "4G", not translated; a type outside its table
  // gives "Unknown".
  std::string GetInternetReachability();
  // In megabytes, as a number from the host. GetTotalMemory asks the platform SDK instead and
  // returns text, so the two need not agree.
  int GetRAMTotalMemory();
  /// Despite its name, the number of processors.
  std::string GetCPUName();
  // This and the forwarders below go straight to Device() with no guard, cache or log, so each
  // call reaches the platform layer and its exceptions reach the caller.
  std::string GetSeId() { return Device().GetSeID(); }
  std::string GetAcc() { return Device().GetAcc(); }
  // An optional, so a missing identifier differs from empty text; GetAndroidId and GetGAID return
  // a plain string and cannot show that difference.
  std::optional<std::string> GetIDFA() { return Device().GetIDFA(); }
  std::optional<std::string> GetIDFV() { return Device().GetIDFV(); }
  std::string GetAndroidId() { return Device().GetAndroidID(); }
  std::string GetGAID() { return Device().GetGAID(); }
  std::string GetLanguage() { return Device().GetLanguage(); }
  std::string GetTotalMemory() { return Device().GetTotalMemory(); }
  std::string GetAvailableMemory() { return Device().GetAvailableMemory(); }
  std::string GetDeviceName() { return Device().GetDeviceName(); }
  std::string GetDeviceType() { return Device().GetDeviceType(); }
  std::string GetOsName() { return Device().GetOsName(); }
  std::string GetOSVersion() { return Device().GetOsVersion(); }
  std::string GetScreenSize() { return Device().GetScreenSize(); }
  std::string GetScreenDensity() { return Device().GetScreenDensity(); }
  std::string GetScreenOrientation() { return Device().GetScreenOrientation(); }
  std::string GetDisplayWidth() { return Device().GetDisplayWidth(); }
  std::string GetDisplayHeight() { return Device().GetDisplayHeight(); }
  double GetBrightness() { return Device().GetBrightness(); }
  void SetBrightness(double brightness) { Device().SetBrightness(brightness); }
  double GetBatteryLevel() { return Device().GetBatteryLevel(); }
  bool GetBatteryStateCharging() { return Device().GetBatteryStateCharging(); }
  Tessaroc::QevNetworkType GetNetworkType() { return Device().GetNetworkType(); }
  uint64_t GetFreeDiskSpaceBytes(bool inside) { return Device().GetFreeDiskSpaceBytes(inside); }
  int GetPLayAudioType() { return Device().GetPLayAudioType(); }
  void HideBottomUIMenu() { Device().hideBottomUIMenu(); }
  void OpenSystemSettingsHome() { Device().OpenSystemSettingsHome(); }
  void OpenSystemSettingsStorage() { Device().OpenSystemSettingsStorage(); }
  void OpenSystemSettingsApp() { Device().OpenSystemSettingsApp(); }
  void GotoApplicationStore(const std::string& appid) { Device().GotoApplicationStore(appid); }
  bool CheckSelfPermission(const std::string& permission) { return Device().CheckSelfPermission(permission); }
  // Returns nothing, and OnRequestPermissionResult ignores its argument, so a caller reads the
  // state with CheckSelfPermission.
  void RequestPermissions(const std::string& permission) { Device().RequestPermissions(permission); }
  bool ShouldShowRequestPermissionRationale(const std::string& permission) {
    return Device().ShouldShowRequestPermissionRationale(permission);
  }
  void LaunchPick() { Device().launchPick(); }
  void LaunchCamera() { Device().launchCamera(); }
  void OpenGallery() { Device().openGallery(); }

  // The SDK's results.
  void OnSdkInstallSuccess(const std::string& config) override;
  // Raises SDK_Install_Fail when sdkInstallOnStart is off, then arms a repeat if one is left. The
  // event is therefore not final: another failure or a success can still follow it.
  void OnSdkInstallError(const QevFailure& error) override;

  void OnRequestIDFATrackingAuthorization(QevIDFAAuthorizationStatus status) override;
  // An empty override, here and below, accepts a result that the controller neither logs nor
  // raises. To let such a result reach the game, raise an event from its body, as
  // OnSdkInstallSuccess does.
  void OnRequestPermissionResult(const ValueMap&) override {}
  void clipPhotoPathSuccess(const std::string& path) override;
  void clipPhotoPathFailed(const QevFailure& error) override;
  void compressedPictureResult(const QevFailure&, const std::string&, const std::string&) override {}
  void showPictureCallback(const QevFailure&) override {}
  void openGalleryCallback(const QevFailure&, const std::string&) override {}
  void OnQueryDeviceLevelSuccess(const std::string&) override {}
  void OnQueryDeviceLevelFail() override;
  // Stores the code that GetCountry prefers. No event is raised, so a caller that asked earlier
  // keeps the fallback it was given.
  void OnFetchCountryCodeResult(const std::string& countryCode) override;

  void OnLoginSuccess(const QevSession& session) override;
  void OnLoginError(const QevFailure& error) override;
  void OnResetPasswordSuccess(const std::string&) override {}
  void OnResetPasswordError(const QevFailure&) override {}
  void OnLogout() override;
  // The session is optional here and in OnBindOrLoginSuccess, unlike in OnLoginSuccess, so handle
  // a success that comes without one.
  void OnBindAccountSuccess(const std::optional<QevSession>& session) override;
  void OnBindAccountError(const QevFailure& error) override;
  void OnBindOrLoginWithAgainConfirm(const std::string& vrnid) override;
  void OnBindOrLoginSuccess(bool isBind, const std::optional<QevSession>& session) override;
  void OnBindOrLoginError(const QevFailure& error) override;
  void OnCloseUserCenter() override;
  void OnGetBindInfoSuccess(const std::string& uid, const std::vector<QevSocialInfo>& socialDetail,
                            const std::string& email) override;
  void OnGetBindInfoError(const QevFailure& error) override;
  void OnResetMobilePasswordSuccess(const std::string& vrnid) override;
  void OnResetMobilePasswordError(const QevFailure& error) override;
  void OnSendSmsCodeSuccess() override;
  void OnSendSmsCodeError(const QevFailure& error) override;
  void OnCountryCallingCodeSuccess(const std::string& message) override;
  void OnCountryCallingCodeError(const QevFailure& error) override;
  void OnSwitchPGSAccountStatus(QevSwitchAccountStatus status, QevAccountType type, bool needLogOut,
                                const std::string& currentVrnid, const std::string& toVrnid) override;
  void OnOpenUserCenterErrorWithDeletedUser(const QevFailure& error, const std::string& vrnid) override;
  void OnUserCenterOpenFailed() override;

  void vrnDidReceiveUnreadMessagesCount(int count) override;
  void OnSurveySubmitSuccess(const std::string& msg) override;
  void OnSurveySubmitFail(const QevFailure& error) override;
  void OnBuildShortLinkCallback(const std::optional<std::string>& shortLink, const QevFailure& error) override;
  void OnRequestPayloadCallback(const std::optional<std::string>& payload, const QevFailure& error) override;
  void OnShareToMessengerCallback(const QevFailure& error) override;
  void OnAdvertisingCommon(const std::string& result) override;
  // Hands the income data back unchanged and ignores the other two arguments. The return type
  // allows an empty result, but this never gives one.
  std::optional<AdIncommeData> OnAdIncomeNotice(AdIncommeData data, const std::string&, QevAdvertisingDuty) override {
    return data;
  }

  void OnRequestAccountRemovalStatusCallback(const std::optional<std::string>& vrnid,
                                             QevAccountRemoveGeneralStatus accountRemoveGeneralStatus,
                                             int accountRemoveStatus, const QevFailure& error) override;
  void OnRevokeAccountRemovalCallback(const std::optional<std::string>& vrnid,
                                      QevAccountRemoveGeneralStatus accountRemoveGeneralStatus, int accountRemoveStatus,
                                      const QevFailure& error) override;
  void OnRemoveAccountCallback(const std::optional<std::string>& vrnid,
                               QevAccountRemoveGeneralStatus accountRemoveGeneralStatus, int accountRemoveStatus,
                               const QevFailure& error) override;
  void OnRequestValidSocialListCallback(const std::vector<QevAccountType>& typeList, const QevFailure& error) override;
  void OnVerifyUserIdentityCallback(const std::optional<QevBaseRemovalAccountInfo>& info,
                                    const QevFailure& error) override;
  void OnClickUserCenterDeleteAction() override;
  void OnUserAccountDeleteProcessUICallback(const QevFailure& error, const std::string& vrnid) override;
  void OnCloseUserCenterDeleteAccountUsingGameUI() override;

 private:
  using Payload = Framework::Utils::AOTEventManager::Payload;

  static Tessaroc::QevSdkUtils& Device() { return Tessaroc::QevSdkUtils::Instance(); }

  void OnCreate() override;
  // Reads sdkInstallOnStart at this point, so a change made between OnCreate and the first frame
  // still counts.
  void OnFirstFrame() override;
  // The wait is a sum of frame deltas and ends on the first frame that brings it to 2 s: at 0.75 s
  // a frame, that is the third, at 2.25 s.
  void OnUpdate() override;
  void OnDestroy() override;

  void AfterSDKInstallSuc();
  // Tested both when a failure arrives and on each update of a pending repeat, so switching
  // failedAutoTry off during the wait suspends it, and switching it on again resumes it.
  bool MayRepeatInstall() const { return failedAutoTry && haveTryCount < MAXATTOTRYCOUNT; }

  void HandleTraceEvent_CheckHotUpdate(const Payload& args);
  // Expects the phase as text at index 0 and, for "fail", a code at index 1. Raise builds such a
  // payload from its arguments in order.
  void HandleTraceEvent_HotUpdating(const Payload& args);
  void HandleTraceEvent_GameInitLoad(const Payload& args);

  /// Registers the crash reporter's sink.
  static void InitTrack();

  // The bound is repeated where the table is defined, so a new row means changing 18 in both
  // places. Chinese and SimplifiedChinese both lead to SimplifiedChinese, so the mapping cannot be
  // reversed.
  static const std::pair<Framework::Locale::CustomSystemLanguage, Tessaroc::QevLanguage> sLanguage2QevLanguage[18];

  // Empty until OnFetchCountryCodeResult stores a code, and each result replaces the last.
  std::string _countryCodeByIp;
  /// Never reset.
  int haveTryCount = 0;
  /// A repeat is pending, and this many seconds have been waited for it.
  bool isInstallFailed = false;
  // Starts from zero for each repeat, since the failure that arms one clears it.
  float reinstallTimmer = 0;
};

}  // namespace SDK
