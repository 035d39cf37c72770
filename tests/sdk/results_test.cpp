#include <thread>

#include "host/system/crash_reporter.h"
#include "host/system/platform.h"
#include "sdk/bridge/storage_utils.h"
#include "sdk_fixture.h"

namespace SDK {
namespace {

using namespace Tessaroc;

constexpr const char* kAccount = "QevAccountWrapper";
constexpr const char* kRemoval = "QevRemoveAccountWrapper";
constexpr const char* kAdjust = "QevAdjustWrapper";
constexpr const char* kAds = "advertising.QevAdvertisingMorvaWrapper";
constexpr const char* kError = "'error': '{`errorCode`: 5, `extra`: `x`}'";
constexpr const char* kSession = "'session': '{`vrnid`: `v`, `session_key`: `SECRET`, `account_type`: `FB`}'";
constexpr const char* kBrokenSession = "'session': '{`session_key`: `SECRET`, oops'";

TEST_F(SdkTest, EachCallbackRaisesItsEventInTheNextFrame) {
  const std::string error = kError, unit = "'adunitId': 'u', ", status = "'vrnid': 'v', 'accountRemoveStatus': 7, ";
  const struct {
    std::string module, callback, members, events;
  } cases[] = {
      {kAccount, "OnLoginSuccess", kSession, "0(session v)"},
      {kAccount, "OnLoginSuccess", kBrokenSession, "1(E9999)"},
      {kAccount, "OnLoginSuccess", "'session': '{`vrnid`: `v`, `session_key`: null}'", "1(E9999)"},
      {kAccount, "OnLoginError", "'error': '{`errorCode`: 5, `note`: `no extra`}'", "1(E5)"},
      {kAccount, "OnLoginError", "'error': 'oops'", "1(E9999)"},
      {kAccount, "OnGetBindInfoSuccess", "'vrnid': 'v', 'email': 'e', 'social_detail': [{'gc': {'nick_name': 'n'}}]",
       "3(['{`account_type`:`gamecenter`,`sns_id`:null,`sns_name`:`n`}'], 'e')"},
      {kAccount, "OnGetBindInfoError", error, "4(E5x)"},
      {kAccount, "OnBindAccountSuccess", kSession, "5(session v)"},
      {kAccount, "OnBindAccountError", error, "6(E5x)"},
      {kAccount, "OnBindOrLoginSuccess", std::string("'isbind': false, ") + kSession, "40(False, session v)"},
      {kAccount, "OnBindOrLoginSuccess", std::string("'isbind': true, ") + kBrokenSession, "40(True, none)"},
      {kAccount, "OnBindOrLoginSuccess", std::string("'isbind': false, ") + kBrokenSession, "41(E9999)"},
      {kAccount, "OnLogout", "", "42"},
      {kAccount, "OnSendSmsCodeError", error, ""},
      {kAccount, "onLogout", "", ""},
      {"QevHelpshiftWrapper", "vrnDidReceiveUnreadMessagesCount", "'hsMessagesCount': 3", "7(3)"},
      {"QevSurveyWrapper", "OnSurveySubmitSuccess", "'message': 'm'", "10('m')"},
      {"QevSurveyWrapper", "OnSurveySubmitFail", error, "11(E5x)"},
      {kAdjust, "OnBuildShortLinkCallback", "'shortLink': 's'", "12('s')"},
      {kAdjust, "OnBuildShortLinkCallback", error, "13(none, E5x)"},
      {kAdjust, "OnBuildShortLinkCallback", "'shortLink': '', " + error, "13('', E5x)"},
      {kAdjust, "OnShareToMessengerCallback", "", "14"},
      {kAdjust, "OnShareToMessengerCallback", error, "15(E5x)"},
      {kAdjust, "OnRequestPayloadCallback", "", "16(none)"},
      {kAdjust, "OnRequestPayloadCallback", "'payload': null", "16(none)"},
      {kAdjust, "OnRequestPayloadCallback", "'payload': ''", "16('')"},
      {kAdjust, "OnRequestPayloadCallback", "'payload': 'p', " + error, "17('p', E5x)"},
      {kAds, "onAdvertisingInited", "'ad_platform': 'p'", "28('p')"},
      {kAds, "onAdvertisingInited", "'ad_platform': null", "28(none)"},
      {kAds, "onAdvertisingFail", "", "29(none)"},
      {kAds, "onAdLoaded", "'ad_duty': 1", "30(InterstitialAd, none)"},
      {kAds, "onAdFailedToLoad", unit + error, "31(RewardAd, 'u', E5x)"},
      {kAds, "onAdShown", unit + "'ad_duty': 'OpenAd'", "32(OpenAd, 'u')"},
      {kAds, "onAdFailedToShow", unit + "'ad_duty': '2', " + error, "33(OpenAd, 'u', E5x)"},
      {kAds, "onAdClosed", unit + "'ad_duty': 'openad'", "34(RewardAd, 'u')"},
      {kAds, "onAdClicked", unit + "'ad_duty': null", "35(RewardAd, 'u')"},
      {kAds, "onRewarded", unit + "'amount': 2.5, 'name': 'gem'", "36('u', 2.5d, 'gem')"},
      {kAds, "onRewarded", unit + "'amount': 10, 'name': 'gem'", "36('u', 10d, 'gem')"},
      {kAds, "onRewarded", unit + "'amount': 1, 'name': null", "36('u', 1d, none)"},
      {kAds, "onShouldShowGDPR", "'status': 1", "37(1)"},
      {kAds, "onShouldShowGDPR", "'status': -2147483648", "37(-2147483648)"},
      {kAds, "onShouldShowGDPR", "'status': 2147483647", "37(2147483647)"},
      {kAds, "onShowGDPRSuccess", "", "38"},
      {kAds, "onShowGDPRFailed", error, "39(E5x)"},
      {kRemoval, "OnRequestAccountRemovalStatusCallback", "", "44(none, QevAccountUnkown, -99)"},
      {kRemoval, "OnRequestAccountRemovalStatusCallback", status + error, "45('v', QevAccountUnkown, 7, E5x)"},
      {kRemoval, "OnRevokeAccountRemovalCallback", status + "'accountRemoveGeneralStatus': 2",
       "46('v', QevAccountNormal, 7)"},
      {kRemoval, "OnRevokeAccountRemovalCallback", status + error, "47('v', QevAccountUnkown, 7, E5x)"},
      {kRemoval, "OnRemoveAccountCallback", status + "'accountRemoveGeneralStatus': 5", "48('v', QevAccountUnkown, 7)"},
      {kRemoval, "OnRemoveAccountCallback", status + error, "49('v', QevAccountUnkown, 7, E5x)"},
      {kRemoval, "OnRequestValidSocialListCallback", "'typeList': '[`apple`, `new`]'", "50([12, 7])"},
      {kRemoval, "OnRequestValidSocialListCallback", error, "51([], E5x)"},
      {kRemoval, "OnVerifyUserIdentityCallback", "'removalAccountInfo': '{`vrnid`: `v`}'",
       "52('{`region`:0,`account_type`:0,`vrnid`:`v`}')"},
      {kRemoval, "OnVerifyUserIdentityCallback", error, "53(E5x)"},
  };
  Install();
  for (const auto& [module, callback, members, events] : cases) {
    Send(module, callback, members);
    EXPECT_EQ(Events(), "");
    app.Step();
    EXPECT_EQ(Events(), events) << callback << " " << members;
  }
  EXPECT_THAT(app.Lines(Host::Console::Kind::Exception), testing::IsEmpty());
  // An absent, a null and an empty payload.
  EXPECT_EQ(std::ranges::count(app.Lines(Host::Console::Kind::Plain),
                               "[qz] Adjust deeplink OnRequestPayloadCallback OK!!!! payload = empty payload"),
            3);
}

TEST_F(SdkTest, AnAdMessageWithoutItsFieldsRaisesNothingAndTheNextIsHandled) {
  const char* const cases[][2] = {
      {"onAdvertisingInited", ""},
      {"onRewarded", "'amount': 1"},
      {"onRewarded", "'amount': '1', 'name': 'gem'"},
      {"onRewarded", "'amount': 1, 'name': 2"},
      {"onShouldShowGDPR", ""},
      {"onShouldShowGDPR", "'status': 2147483648"},
      {"onShouldShowGDPR", "'status': -2147483649"},
      {"onShouldShowGDPR", "'status': 4294967297"},
      {"onShouldShowGDPR", "'status': 1.5"},
      {"onShouldShowGDPR", "'status': '1'"},
  };
  Install();
  for (const auto& [callback, members] : cases) {
    Send(kAds, callback, members);
    app.Step();
    EXPECT_EQ(Events(), "") << callback << " " << members;
  }
  Send(kAds, "onShouldShowGDPR", "'status': 3");
  app.Step();
  EXPECT_EQ(Events(), "37(3)");
}

TEST_F(SdkTest, ASessionOutlivesASignOutAndNoSecretIsLogged) {
  QevSdk::Instance().SetDebug(true);
  Install();
  EXPECT_EQ(sdk->GetAccountLoginType(), -999);
  sdk->LoginWithEmail("e", "SECRET");
  sdk->RegisterWithMobile("m", "c", "SECRET", "SECRET");
  Send(kAccount, "OnLoginSuccess", kBrokenSession);
  Send(kAccount, "OnLoginSuccess", "'session': {'session_key': 'SECRET'}");
  Send(kAccount, "OnLoginSuccess", "SECRET");
  Send(kAccount, "OnLoginSuccess", kSession);
  Send(kAccount, "OnLogout");
  app.StepFrames(3);

  EXPECT_EQ(Events(), "1(E9999) 0(session v) 42");
  EXPECT_THAT(Calls(), testing::EndsWith("QevAccountWrapper.logout() QevAccountWrapper.getBindSocialInfo()"));
  EXPECT_EQ(sdk->GetAccountSession(),
            R"({"account_type":"facebook","vrnid":"v","email":"","session_key":"SECRET",)"
            R"("sns_platform":null,"sns_id":null,"sns_name":null,"expire_on":0,"mobile":null})");
  EXPECT_EQ(app.Lines(Host::Console::Kind::Exception).size(), 2u);
  EXPECT_FALSE(app.Logged("SECRET"));
}

TEST_F(SdkTest, ProducersLoseNothingAndADestroyedControllerHearsNothing) {
  Install();
  SDKController::SetSDKEnvironment(true);
  int heard = 0;
  ::Framework::Utils::AOTEventManager::AddListener(42, [&](const auto&) { ++heard; });
  std::vector<std::jthread> producers;
  for (int i = 0; i < 4; ++i) {
    producers.emplace_back([&] {
      for (int n = 0; n < 50; ++n) Send(kAccount, "OnLogout");
    });
  }
  ASSERT_TRUE(app.StepUntil([&] { return heard == 200; }));

  app.ClearEntries();
  Send(kAccount, "OnLogout");
  Send(kAds, "onShowGDPRSuccess");
  sdk->Owner().DestroyNow();
  app.Step();
  EXPECT_THAT(app.Entries(), testing::IsEmpty());
}

TEST_F(SdkTest, RevenueIsReportedOnlyWithTheGamesAdditions) {
  struct Enricher : Trackable, QevAdvertising::IQevAdvertisingCallback {
    void OnAdvertisingCommon(const std::string&) override {}
    std::optional<AdIncommeData> OnAdIncomeNotice(AdIncommeData data, const std::string& unit,
                                                  QevAdvertisingDuty) override {
      if (unit == "u") data.SetCustomData(R"({"qev_rit_id": "mine", "level": 3})");
      return data;
    }
  } enricher;
  QevAdvertising::Instance().SetDelegate(&enricher);
  Install();
  Send(kAds, "OnAdIncomeNotice", "'ad_incomme_data': '{`qev_rit_id`: `other`}'");
  Send(kAds, "OnAdIncomeNotice", "'ad_incomme_data': '{`qev_rit_id`: `u`}'");
  app.Step();
  EXPECT_EQ(Calls(), "core.QevSdkWrapper.traceData('qev__ad_revdata', '{`qev_rit_id`:`u`,`level`:3}', 2)");
}

TEST(AdIncommeDataTest, ReportingAddsTheGamesAdditionsToTheRevenue) {
  AdIncommeData data(R"({"qev_rit_id": "u"})");
  data.SetCustomData(R"({"qev_currency": "USD", "qev_rit_id": "mine"})");
  EXPECT_THROW(data.getQev_currency(), FormatError);
  EXPECT_EQ(data.ToJsonString(), R"({"qev_rit_id":"u","qev_currency":"USD"})");
  EXPECT_EQ(data.getQev_currency(), "USD");
  EXPECT_EQ(data.getQev_rit_id(), "u");
}

TEST_F(SdkTest, TheCountryFallsBackFromNetworkToDeviceToCulture) {
  Install();
  Host::Platform::SetCulture("pt-br");
  EXPECT_EQ(sdk->GetCountry(), "BR");
  answers["getCountry"] = Host::Java::Text("FR");
  EXPECT_EQ(sdk->GetCountry(), "FR");
  Send("QevSdkUtilsWrapper", "onFetchCountryCodeResult", "'countryCode': 'DE'");
  app.Step();
  EXPECT_EQ(sdk->GetCountry(), "DE");
}

TEST_F(SdkTest, ErrorRecordsLanguageCodesAndStoredValuesReadBack) {
  const struct {
    std::string message;
    QevError error;
  } errors[] = {
      {R"({"errorCode": 5, "extra": "x"})", QevError::E(5, "x")},
      {R"({"errorCode": 5})", QevError::E(5)},
      {R"({"errorCode": 5, "extra": 7})", QevError::E(9999)},
      {R"({"errorCode": "5"})", QevError::E(9999)},
      {"oops", QevError::E(9999)},
  };
  for (const auto& [message, error] : errors) EXPECT_EQ(QevError::FromMessage(message), error) << message;
  EXPECT_EQ(QevError::E(5).ToJsonString(), R"({"errorCode":5})");
  EXPECT_EQ(QevError::E(5, "x").ToJsonString(), R"({"errorCode":5,"extra":"x"})");

  EXPECT_EQ(QevSdkUtils::GetLanguageCode(QevLanguage::Arabic), "ar");
  EXPECT_EQ(QevSdkUtils::GetLanguageCode(QevLanguage::Norwegian), "nn");
  EXPECT_EQ(QevSdkUtils::GetLanguageCode(QevLanguage::Turkish), "tr");
  EXPECT_EQ(QevSdkUtils::GetLanguageCode(QevLanguage{19}), "en");
  EXPECT_EQ(QevSdkUtils::GetLanguageCode(QevLanguage{-1}), "en");

  namespace Storage = Internal::QevStorageUtils;
  Storage::Save("n", 3);
  Storage::Save("f", 0.5f);
  EXPECT_THROW(Storage::Save("b", true), InvalidCastError);
  EXPECT_EQ(Storage::GetInt("n") + Storage::GetFloat("f"), 3.5f);
  EXPECT_EQ(Storage::GetString("b"), "");
  Storage::Save(Storage::kQevidInfo, "user");
  Storage::ClearQevidSomething();
  EXPECT_EQ(Storage::GetString(Storage::kQevidInfo), "");
}

TEST_F(SdkTest, EachInitAddsALogSink) {
  SDKController::AddTrackLog("lost");
  SDKController::InitLogTrack();
  SDKController::TryLogException(IoError("x"));
  SDKController::InitLogTrack();
  SDKController::AddTrackLog("");
  SDKController::AddTrackLog("crumb");
  using Record = Host::CrashReporter::Record;
  EXPECT_THAT(Host::CrashReporter::Records(),
              testing::ElementsAre(Record{true, "IoError: x"}, Record{false, "crumb"}, Record{false, "crumb"}));
}

}  // namespace
}  // namespace SDK
