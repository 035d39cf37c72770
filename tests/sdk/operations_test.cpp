/*
 * Checks the SDK layer by the text of the Java calls it makes and by the events it broadcasts. In
 * the fixture's tests, Calls() hands over the calls that have come in since the last read, Send()
 * plays a callback from Java and Events() lists the broadcasts. The test of single operations
 * finishes the install first and then runs them one at a time, while the install tests step frames
 * themselves, since registration, install and retry are spread over frames.
 */
#include "host/gfx/device.h"
#include "sdk_fixture.h"
#include "shell/hot_update/hot_manager.h"

namespace SDK {
namespace {

using namespace Tessaroc;
using enum QevAccountType;
using enum QevAdvertisingType;
using enum QevAdvertisingDuty;
using Language = ::Framework::Locale::CustomSystemLanguage;
using ::Framework::Utils::AOTEventManager;
using testing::HasSubstr;

// The comma runs the operation before Calls() is read, and the comparison is with the whole text,
// so an operation that makes a second Java call fails. `module` is taken from the scope of use and
// must be set first. In the recorded text a backquote stands for a JSON double quote.
#define EXPECT_CALLS(operation, call) EXPECT_EQ((operation, Calls()), module + "." + call)

TEST_F(SdkTest, EachOperationReachesItsJavaMethod) {
  Install();
  std::string module;

  module = "QevAccountWrapper";
  EXPECT_CALLS(sdk->PGSLogin(), "loginWithPGSPrior()");
  EXPECT_CALLS(sdk->LoginByAccountType(VrnAccountTypeApple), "login(12)");
  EXPECT_CALLS(sdk->IsUserLoggedIn(), "isUserLoggedIn()");
  EXPECT_CALLS(sdk->Logout(), "logout()");
  EXPECT_CALLS(sdk->GetAccountBindInfos(), "getBindSocialInfo()");
  EXPECT_CALLS(sdk->BindAccount(VrnAccountTypeTapTap), "bind(19)");
  EXPECT_CALLS(sdk->BindOrLogin(VrnAccountTypeGoogle), "bindOrLogin(10)");
  EXPECT_CALLS(sdk->BindOrLoginWithAgainConfirmLogin(2), "BindOrLoginWithAgainConfirmLogin(2)");
  EXPECT_CALLS(sdk->AgainConfirmLogin(true), "AgainConfirmLogin(True)");
  EXPECT_CALLS(sdk->RegisterWithEmail("e", "p"), "registerWithEmail('e', 'p')");
  EXPECT_CALLS(sdk->LoginWithEmail("e", "p"), "loginWithEmail('e', 'p')");
  EXPECT_CALLS(sdk->BindWithEmail("e", "p"), "bindEmail('e', 'p')");
  EXPECT_CALLS(sdk->SendSmsWithMobile("m", "c", "1"), "sendSmsCode('m', 'c', '1')");
  EXPECT_CALLS(sdk->LoginWithMobile("m", "c", "p"), "loginWithMobile('m', 'c', 'p')");
  // The four arguments travel as one JSON text, keyed in the order given, where the third becomes
  // `code`.
  EXPECT_CALLS(sdk->RegisterWithMobile("m", "c", "t", "p"),
               "registerMobile('{`mobile`:`m`,`csc`:`c`,`code`:`t`,`password`:`p`}')");
  EXPECT_CALLS(sdk->BindWithMobile("m", "c", "t", "p"),
               "bindMobile('{`mobile`:`m`,`csc`:`c`,`code`:`t`,`password`:`p`}')");
  EXPECT_CALLS(sdk->ResetPasswordMobile("m", "c", "t", "p"),
               "resetMobilePassword('{`mobile`:`m`,`csc`:`c`,`code`:`t`,`password`:`p`}')");
  EXPECT_CALLS(sdk->RequestCountryCallingCode(), "countryCallingCode()");
  EXPECT_CALLS(QevAccount::Instance().CanSilentSignIn(), "canGoogleSilentLogin()");
  EXPECT_CALLS(QevAccount::Instance().SetDelegate({}).BindAccount(), "bind()");

  module = "core.QevSdkWrapper";
  EXPECT_CALLS(sdk->StartGameServer(), "startGameServer()");
  EXPECT_CALLS(sdk->EndGameServer(), "endGameServer()");
  EXPECT_CALLS(sdk->LogUserInfoUpdate("s", "i", "n", "l", "v", true),
               "logUserInfoUpdate('s', 'i', 'n', 'l', 'v', True)");
  // Without a payload the middle argument is still sent, as an empty text, so Java gets three
  // arguments either way.
  EXPECT_CALLS(sdk->TrackEvent("e", 32), "traceData('e', '', 32)");
  EXPECT_CALLS(sdk->TrackEvent("e", "{}", -1), "traceData('e', '{}', -1)");
  EXPECT_CALLS(QevSdk::Instance().SetDelegate({}).setGameLanguage(QevLanguage::Norwegian), "setGameLanguage(9)");
  // The framework's language is translated to the SDK's own number, unlike the call above, which
  // passes a QevLanguage directly.
  EXPECT_CALLS(sdk->SetGameLanguage(Language::Vietnamese), "setGameLanguage(2)");
  EXPECT_CALLS(sdk->SetGameLanguage(Language::ChineseTraditional), "setGameLanguage(17)");

  module = "QevRemoveAccountWrapper";
  EXPECT_CALLS(sdk->RequestAccountRemovalStatus(), "requestAccountRemovalStatus()");
  EXPECT_CALLS(sdk->RevokeAccountRemoval(), "revokeAccountRemoval()");
  EXPECT_CALLS(sdk->RequestValidSocialList({}), "requestAvailableSocialList('[]')");
  EXPECT_CALLS(sdk->RequestValidSocialList({VrnAccountTypeVK, VrnAccountTypeQQ}),
               "requestAvailableSocialList('[3,18]')");
  EXPECT_CALLS(sdk->VerifyUserIdentity({.idCardName = "n"}),
               "verifyUserIdentity('{`idCardName`:`n`,`region`:0,`account_type`:0}')");
  // The input is parsed and written anew: the account type WX becomes its number 4 and the keys
  // come out in another order.
  EXPECT_CALLS(sdk->RemoveAccount(QevBaseRemovalAccountInfo(R"({"vrnid":"v","account_type":"WX","region":1})")),
               "removeAccount('{`region`:1,`account_type`:4,`vrnid`:`v`}')");

  module = "advertising.QevAdvertisingMorvaWrapper";
  EXPECT_CALLS(sdk->AdvertisingInstall(), "install()");
  // The number 1 is sent as 0 while the log keeps the 1 it was given. A duty of 5 becomes 0 in the
  // same way below.
  EXPECT_CALLS(sdk->LoadRewardAd(QevAdvertisingType{1}, "u"), "loadRewardAd(0, 'u')");
  EXPECT_TRUE(app.Logged("[qz] Advertising LoadRewardAd, type = 1, adUnitId = u"));
  EXPECT_CALLS(sdk->ShowRewardAd(QevAdmob, "u"), "showRewardAd(2, 'u')");
  EXPECT_CALLS(sdk->LoadAd(QevTopon, OpenAd, "u"), "loadAd(3, 2, 'u')");
  EXPECT_CALLS(sdk->ShowAd(QevMax, QevAdvertisingDuty{5}, "u"), "showAd(4, 0, 'u')");
  EXPECT_CALLS(sdk->UseOpenAd(false, "u"), "useOpenAd(False, 'u')");
  EXPECT_CALLS(sdk->HasAdLoaded(QevMax, InterstitialAd, "u"), "isAdLoaded(4, 1, 'u')");
  EXPECT_CALLS(sdk->IsModuleInstalled(QevHuawei), "isModuleInstalled(0)");
  EXPECT_CALLS(sdk->ShowMaxDebuggerTool(), "ShowMaxDebuggerTool()");
  EXPECT_CALLS(sdk->IsShouldShowConsentRevocation(QevMax), "IsShouldShowConsentRevocation(4)");
  EXPECT_CALLS(sdk->ShowConsentRevocation(QevMax), "ShowConsentRevocation(4)");
  EXPECT_CALLS(QevAdvertising::Instance().SetDelegate({}).ShowMaxDebuggerTool(), "ShowMaxDebuggerTool()");

  module = "QevAdjustWrapper";
  EXPECT_CALLS(sdk->TrackAdjustEvent("t"), "adjustTrackEvent('t')");
  EXPECT_CALLS(sdk->BuildShortDynamicLink(R"({"payload":"p","campaign":"c"})"),
               "buildShortDynamicLink('{`campaign`:`c`,`payload`:`p`}')");
  // Text that is no JSON is replaced by an empty object, and the call is still made.
  EXPECT_CALLS(sdk->ShareToMessenger("oops"), "shareToMessenger('{}')");
  EXPECT_CALLS(sdk->RequestPayload(), "requestPayload()");
  EXPECT_CALLS(QevAdjust::Instance().getADID(), "getAdjustId()");
  EXPECT_CALLS(QevAdjust::Instance().SetDelegate({}).getCampaign(), "getCampaign()");

  module = "QevHelpshiftWrapper";
  EXPECT_CALLS(sdk->ShowConversation(), "showConversation()");
  EXPECT_CALLS(sdk->ShowFAQs(), "showFAQs()");
  EXPECT_CALLS(sdk->RequestUnreadMessageCount(), "RequestUnreadMessageCount(True)");
  EXPECT_CALLS(sdk->SetCustomTags("[]"), "setCustomTags('[]')");
  EXPECT_CALLS(QevHelpshift::Instance().SetDelegate({}).ShowFAQs(), "showFAQs()");

  module = "QevSurveyWrapper";
  EXPECT_CALLS(sdk->ShowSurvey("h", "{}"), "showSurvey('h', '{}')");
  EXPECT_CALLS(QevSurvey::Instance().SetDelegate({}).showSurvey("h", ""), "showSurvey('h', '')");

  module = "QevThinkinggameWrapper";
  EXPECT_CALLS(sdk->TraceEvent("e", "{}"), "traceEvent('e', '{}')");
  EXPECT_CALLS(sdk->UserSet_AppVersion(), "userSet(1, '{`app_version`:`1.0.0`}')");
  EXPECT_CALLS(sdk->GetDistinctId(), "getDistinctId()");

  module = "QevSdkUtilsWrapper";
  EXPECT_CALLS(sdk->GetSeId(), "getQevSeid()");
  EXPECT_CALLS(sdk->GetAndroidId(), "getAndroidID()");
  EXPECT_CALLS(sdk->GetOSVersion(), "getOsVersion()");
  EXPECT_CALLS(sdk->GetGAID(), "getGAID()");
  EXPECT_CALLS(sdk->SetBrightness(0.5), "SetBrightness(0.5d)");
  EXPECT_CALLS(sdk->GetBatteryLevel(), "GetBatteryLevel()");
  EXPECT_CALLS(sdk->GetPLayAudioType(), "GetPLayAudioType()");
  EXPECT_CALLS(sdk->GetFreeDiskSpaceBytes(true), "GetFreeDiskSpaceBytes(True)");
  EXPECT_CALLS(sdk->OpenSystemSettingsApp(), "OpenSystemSettingsApp()");
  EXPECT_CALLS(sdk->GotoApplicationStore("a"), "gotoGooglePlayStore('a')");
  EXPECT_CALLS(sdk->RequestPermissions("p"), "requestPermissions('p')");
  EXPECT_CALLS(sdk->SetMaxB2bAdLoadManner("v"), "setConfigParams('disable_b2b_ad_unit_ids', 'v')");
  EXPECT_CALLS(sdk->SetMaxAdKeyWords("k"), "setConfigParams('ad_max_keywords', 'k')");
  EXPECT_CALLS(QevSdkUtils::Instance().ShowWebView("w"), "ShowWebViewDialog('w')");
  EXPECT_CALLS(QevSdkUtils::Instance().showPicture({"p", 4, 2}),
               "showPicture('{`path`:`p`,`maximumMagnification`:4,`doubleClickMagnification`:2}')");
}

TEST_F(SdkTest, EmptyNamesAndTextsReachNobody) {
  Install();
  // With an empty name, tag list or property text, the operation returns before the bridge is
  // reached; Java would otherwise be sent an event without a name.
  sdk->TrackEvent("", 1);
  sdk->TraceEvent("", "{}");
  sdk->UserSet(QevUserTraceType::USER_ADD, "");
  sdk->TrackAdjustEvent("");
  sdk->SetCustomTags("");
  QevSdkUtils::Instance().GetStringResource("");
  EXPECT_EQ(Calls(), "");
}

TEST_F(SdkTest, AnInstallRegistersItsDelegatesInOrder) {
  app.Step();
  // The SDK's own delegate is set before install is called, so its result has a listener when it
  // arrives. The account, survey and other delegates follow in a later frame, after the success
  // callback.
  EXPECT_EQ(Calls(),
            "java.lang.Class.forName('com.tessaroc.host.Bridge') "
            "core.QevSdkWrapper.isSdkInstalled() QevSdkUtilsWrapper.setDelegate(proxy) "
            "QevRemoveAccountWrapper.setRemoveAccountDelegate(proxy) core.QevSdkWrapper.setDelegate(proxy) "
            "core.QevSdkWrapper.install('')");
  Send("core.QevSdkWrapper", "OnSdkInstallSuccess");
  app.Step();
  EXPECT_THAT(Calls(),
              testing::StartsWith(
                  "QevAccountWrapper.setDelegate(proxy) QevHelpshiftWrapper.setDelegate(proxy) "
                  "QevSurveyWrapper.setDelegate(proxy) "
                  "QevAdjustWrapper.setDelegate(proxy) advertising.QevAdvertisingMorvaWrapper.setDelegate(proxy) "
                  "core.QevSdkWrapper.setGameLanguage(13) QevSdkUtilsWrapper.quaryDeviceLevel('{`model`:"));
  EXPECT_EQ(Events(), "8");
  EXPECT_EQ(QevSdkUtils::GetMorvaLanguage(), "zh-CN");

  // `answers` scripts what a Java method returns. With a user already logged in, Login() asks for
  // account type 11.
  answers["isUserLoggedIn"] = true;
  sdk->Login();
  EXPECT_THAT(Calls(), testing::EndsWith("QevAccountWrapper.login(11)"));
}

TEST_F(SdkTest, AFailedInstallIsRepeatedThreeTimesTwoSecondsApart) {
  std::vector<int> attempts;
  for (int frame = 0; frame < 40; ++frame) {
    // Four frames of 0.5 s make the two seconds, and one more passes between an error and the next
    // install: frames 0 and 5. The first try and three repeats give 0, 5, 10 and 15; the rest of
    // the 40 frames shows that no fifth follows.
    app.Step(0.5);
    if (Calls().find(".install(") == std::string::npos) continue;
    attempts.push_back(frame);
    Send("core.QevSdkWrapper", "OnSdkInstallError", "'error': '{`errorCode`: 3}'");
  }
  EXPECT_THAT(attempts, testing::ElementsAre(0, 5, 10, 15));
  // While the install repeats by itself the game is told nothing, not even after the last failure.
  // With sdkInstallOnStart off, the same error is broadcast as event 9 with its code.
  EXPECT_EQ(Events(), "");

  sdk->sdkInstallOnStart = false;
  Send("core.QevSdkWrapper", "OnSdkInstallError", "'error': '{`errorCode`: 3}'");
  app.Step();
  EXPECT_EQ(Events(), "9(E3)");
}

TEST_F(SdkTest, OnlyGuardedOperationsSwallowAFailedCall) {
  // BindAccount and AdvertisingInstall catch the Java error and log it, stopping before their
  // success line; Logout has no guard, so its caller has to expect JavaError.
  javaFails = true;
  sdk->BindAccount(VrnAccountTypeApple);
  sdk->AdvertisingInstall();
  EXPECT_TRUE(app.Logged("[qz] BindAccount Failed") && app.Logged("[qz] Advertising Install Fail"));
  EXPECT_FALSE(app.Logged("OKKKK"));
  EXPECT_THROW(sdk->Logout(), Host::Java::JavaError);
}

// The bridge is built by hand here because the lookups run when the SDK object is asked for, and
// must already fail then. Each round gets a new TestApp, so logs do not mix and the lookup runs
// again.
TEST(SdkCore, ALookupThatFailsAtTheStartIsLogged) {
  for (const bool hasClass : {true, false}) {
    for (const bool hasActivity : {true, false}) {
      SCOPED_TRACE(Format("{0} {1}", hasClass, hasActivity));
      Testing::TestApp app;
      const auto bridge = std::make_shared<Host::Java::ScriptedBridge>([&](const auto& call) -> Host::Java::Value {
        if (call.method == "forName" && !hasClass) throw Host::Java::JavaError("no such class");
        return {};
      });
      if (!hasActivity) bridge->SetCurrentActivity(nullptr);
      Host::Java::Bridge::Install(bridge);
      QevSdk::Instance();
      EXPECT_EQ(app.Logged("[qev]  Unable to find com.tessaroc.host.Bridge"), !hasClass);
      EXPECT_EQ(app.Logged("[qev]  Unable to find currentActivity"), !hasActivity);
    }
  }
}

TEST_F(SdkTest, TraceEventsBecomeAnalyticsEvents) {
  using namespace ::Framework::Resource::HotUpdate;
  Install();
  // The versions are placed in the shared context because the events carry none; the sender reads
  // them from there.
  HotContext& context = HotManager::Create()->_content;
  context._version = HotVersion::Parse("1.2.0");
  context._remoteVersion = HotVersion::Parse("1.2.5");
  answers["GetNetworkType"] = 1;
  const auto sent = [&](int id, ValueList payload) {
    AOTEventManager::BroadCast(id, std::move(payload));
    return Calls();
  };
  // Java's network type 1 is reported as 2. Event 19 adds the target version 1.2.5 and turns the
  // number 16 into text, while 20 carries the current version alone.
  EXPECT_THAT(sent(18, {}), HasSubstr("traceEvent('hotfix_detect', '{`game_ver`:`1.2.0`,`network`:2}')"));
  EXPECT_THAT(sent(19, {"fail", 16}),
              HasSubstr("('hotfix_Failed', '{`game_ver`:`1.2.0`,`game_ver_aim`:`1.2.5`,`fair_code`:`16`}')"));
  EXPECT_THAT(sent(20, {"start"}), HasSubstr("('rssloading_start', '{`game_ver`:`1.2.0`}')"));
  // A Success for event 20 and an event 19 with no payload send nothing, so the payload's length
  // has to be checked before it is read.
  EXPECT_EQ(sent(20, {"Success"}) + sent(19, {}), "");
}

TEST_F(SdkTest, TheGraphicsPropertiesAreSetOnceAndNameTheApiVersion) {
  using enum Host::GraphicsApi;
  using V = GraphicAPIVersion;
  Host::DeviceCaps& caps = Host::Graphics::CurrentDevice().caps;
  const struct {
    Host::GraphicsApi api;
    std::string version;
    GraphicAPIVersion expected;
  } cases[] = {
      {Vulkan, "Vulkan 1.3.2", V::Vulkan1_3},
      {Vulkan, "Vulkan 2.0.0", V::Vulkan_Unknown},
      {OpenGLES3, "OpenGL ES 3.1 (3.2 driver)", V::OpenGLES3_2},
      {OpenGLES3, "OpenGL ES 3.0", V::OpenGLES3_0},
      {OpenGLES3, "OpenGL ES", V::OpenGLES3_Unknown},
      {Direct3D11, "Direct3D 11.0 [level 11.1]", V::DirectX11_1},
      {Direct3D11, "Direct3D 11.0 [level 10.0]", V::Other},
      {OpenGLCore, "4.6", V::OpenGL},
      {Null, "3.2", V::Other},
  };
  // The API picks the family first, then the text gives the version: a bare 3.2 under Null is
  // Other. For OpenGL ES the higher 3.2 wins over the 3.1 in front of it; for Direct3D the feature
  // level in brackets decides, so 11.0 at level 10.0 is Other. Vulkan and OpenGL ES fall back to
  // their own Unknown value.
  for (const auto& [api, version, expected] : cases) {
    caps.api = api;
    caps.apiVersion = version;
    EXPECT_EQ(QevThinkingGame::GetGraphicAPIVersion(), expected) << version;
  }

  caps.api = Vulkan;
  caps.apiVersion = "Vulkan 1.1.0";
  QevThinkingGame::Instance().GetDistinctId();
  QevThinkingGame::Instance().GetDistinctId();
  app.StepFrames(3);
  const std::string calls = Calls();
  EXPECT_THAT(calls, HasSubstr("userSet(1, '{`qev__graphics_shader_level`:50,`qev__graphics_device_type`:`Vulkan`,"
                               "`qev__graphics_api_version`:`Vulkan1_1`,`qev__graphics_ASTC_4x4`:false,"));
  // First and last position agree, so the key occurs once; the check above has already shown that
  // it occurs at all.
  EXPECT_EQ(calls.find("qev__graphics_shader_level"), calls.rfind("qev__graphics_shader_level"));
}

TEST_F(SdkTest, AllowedTrackingIsReportedOnlyForTheAppStore) {
  for (const char* channel : {"AppStore", "appstore"}) {
    SDKController::AppChannel() = channel;
    sdk->OnRequestIDFATrackingAuthorization(QevIDFAAuthorizationStatus::Denied);
    sdk->OnRequestIDFATrackingAuthorization(QevIDFAAuthorizationStatus::Authorized);
  }
  // The last call must be the IDFA event with an empty payload and 32, the same form as TrackEvent
  // without a payload; the leading bracket belongs to the call before it.
  EXPECT_THAT(Calls(), testing::EndsWith(") core.QevSdkWrapper.traceData('IDFA', '', 32)"));
}

}  // namespace
}  // namespace SDK
