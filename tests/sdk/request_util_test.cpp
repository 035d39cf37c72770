#include "sdk/core/request_util.h"

#include "sdk_fixture.h"
#include "support/process.h"

namespace SDK {
namespace {

using namespace Tessaroc;

class Requests : public SdkTest {
 protected:
  Requests() {
    const std::string resources = app.PackageFolder() + "/Assets/Resources/";
    Testing::WriteFile(resources + "KeshSDK_VERSION.json", R"({"sdk_version": "3.1"})");
    Testing::WriteFile(resources + "QevSettings.asset", R"({"type": "Tessaroc.Internal.QevSettings",
        "fields": {"gameId": "7", "gameKey": "SECRET-é", "domain": "shop"}})");
    answers["getQevSeid"] = Host::Java::Text("seid");
    QevSdk::Instance();
  }

  std::string Outcome() {
    EXPECT_TRUE(app.StepUntil([&] { return !outcome.empty(); }));
    return std::exchange(outcome, {});
  }

  Testing::Process server{{"/usr/bin/python3", Testing::SourcePath("tests/peers/passport_server.py"), "7", "SECRET-é"}};
  const std::string url = "http://127.0.0.1:" + server.ReadLine().value() + "/";
  std::string outcome;
  const Internal::QevRequestUtil::PostRequestError onError = [this](const QevError& error) {
    outcome += ToText(error.ErrorCode);
  };
};

TEST_F(Requests, AnIndependentServerAcceptsTheSignature) {
  const std::pair<std::string, std::string> cases[] = {{R"({"status": 1})", "ok"},
                                                       {R"({"status": 0, "error": 1104})", "1104"},
                                                       {"", "1208"},
                                                       {"<html>", "1207"},
                                                       {"{}", "1207"}};
  for (const auto& [answer, expected] : cases) {
    const TextMap form{{"zone", "SECRET &=+中😀"}, {"answer", answer}};
    Internal::QevRequestUtil::Instance()->PostUrl(
        url, form, {}, [&](const ValueMap&) { outcome += "ok"; }, onError);
    EXPECT_EQ(Outcome(), expected) << answer;
  }
  EXPECT_FALSE(app.Logged("SECRET"));
}

TEST_F(Requests, AQueryValueCannotAddParameters) {
  Internal::QevRequestUtil::Instance()->GetUrl(
      url, {{"b", "1&admin=1#é"}, {"a", "2"}}, [&](const std::string& text) { outcome = text; }, onError);
  EXPECT_EQ(Outcome(), "[('b', '1&admin=1#é'), ('a', '2')]");
}

}  // namespace
}  // namespace SDK
