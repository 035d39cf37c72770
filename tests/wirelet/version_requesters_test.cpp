#include "core/messenger/messenger.h"
#include "fixtures.h"
#include "msg/vms.pb.h"
#include "support/faulty_server.h"
#include "support/loopback.h"
#include "support/nginx.h"
#include "support/updater_rig.h"
#include "wirelet/gate/app_updater_http_requester.h"
#include "wirelet/gate/app_updater_stream_requester.h"

namespace WireletHelper::AppUpdaterRequester {
namespace {

using Tessaroc::Format;
using Tessaroc::Core::MessengerSystem::Messenger;
using Testing::UpdaterRig;
using Hint = UpdaterRig::Hint;
using Manager = UpdaterRig::Manager;
using HttpState = AppUpdaterHttpRequester::InnerState;
using StreamState = AppUpdaterStreamRequester::InnerState;

/// The real updater, with revision 1 installed and revision 2 on offer. The parameter is the requester's scheme.
struct Requesters : testing::TestWithParam<std::string> {
  Requesters() { rig.Offer(offered); }

  std::string Dead() const { return Format("{0}://127.0.0.1:{1}/", GetParam(), Testing::Loopback::FreePort()); }
  std::string Start(Texts options) { return servers.emplace_back(std::move(options)).Url(GetParam()); }

  std::string StartService(std::string_view more = {}) {
    const auto& detail = rig.Detail();
    return Start({"--version", Format(R"({{"ResourceDetail": {{"MD5": "{0}", "Version": "2", "CdnAddr": "{1}"}},
                                           "DataDetail": {{"Version": "{2}", "CdnAddr": "{3}"}} {4}}})",
                                      detail.ResVersion, detail.ResManifestCDNAddress, detail.DataVersion,
                                      detail.DataManifestCDNAddress, more)});
  }

  /// Everything that the updater reports, with the waits between attempts skipped.
  std::string Run(const std::string& url, const Texts& fallbacks = {}) {
    client.reset();
    rig.app.Restart();
    std::filesystem::remove_all(rig.Stored(""));
    rig.Install({1, {{"ui.x", "old"}}, {{"items.bytes", "old"}}});
    Texts quoted;
    for (const std::string& fallback : fallbacks) quoted.push_back('"' + fallback + '"');
    // The updater's hints choose between these names.
    for (const char* name : {"entry/test-wendril.json", "entry/-gate_entry.json", "test-wendril.json"}) {
      files.Put(name,
                Format(R"({{"_meta_auto_gen_": {{"id": "w1"}}, "servers": [{{"url": "{0}", "fallback": [{1}]}}]}})",
                       url, Tessaroc::Join(quoted, ",")));
    }
    rig.Boot();
    WireletUtil::Instance().Init();
    GetParam() == "http" ? RunOverHttp() : RunOverStream();
    return rig.Outcome();
  }

  void RunOverHttp() {
    const auto requester = std::make_shared<AppUpdaterHttpRequester>();
    Manager::AppUpdaterSetAppUpdaterRequester(requester);
    rig.StepUntil([&] {
      if (requester->State() == HttpState::WaitForReq) rig.app.Step(3.1);
      return !rig.outcomes.empty();
    });
  }

  void RunOverStream() {
    client = std::make_shared<WireletClient>();
    const auto requester = std::make_shared<AppUpdaterStreamRequester>(client);
    Manager::AppUpdaterSetAppUpdaterRequester(requester);
    rig.StepUntil([&] {
      client->Update();
      if (requester->State() == StreamState::StartRequest && !client->Connected()) {
        client->Update();
        rig.app.Step(61);
      }
      return !rig.outcomes.empty();
    });
  }

  const Testing::Release offered{2, {{"ui.x", "new"}}, {{"items.bytes", "new"}}};
  Testing::Nginx files;
  std::list<GameServer> servers;
  UpdaterRig rig{files.Root(), {files.Url(), files.Url()}};
  std::shared_ptr<WireletClient> client;
};

TEST_P(Requesters, GetPastADeadAddressAProxyPageAndARedirect) {
  const std::string service = StartService();
  const std::string redirector = Start({"--version", Format(R"({{"RedirectURL": "{0}"}})", service)});
  EXPECT_EQ(Run(Dead(), {"nonsense", Start({"--bad-gateway"}), redirector, Dead()}), "updated");
  EXPECT_THAT(rig.Stale(offered), IsEmpty());
  EXPECT_THAT(Manager::AppUpdaterGetServerUrl().value(), testing::StartsWith(service.substr(0, service.size() - 1)));
}

TEST_P(Requesters, EndInMaintenanceAForcedUpdateOrOneFailure) {
  const std::string failure =
      std::to_string(static_cast<int>(Testing::Updater::AppUpdaterErrorType::RequestGetVersionFailure));
  const std::string forcing = StartService(R"(, "ForceUpdate": true, "Maintenance": true)");
  EXPECT_EQ(Run(forcing), "force");
  EXPECT_EQ(Run(StartService(R"(, "Maintenance": true)")), "maintenance");
  EXPECT_EQ(Run(Dead(), {Dead()}), failure);
  EXPECT_EQ(Run(Start({}), {forcing}), failure) << "an answer that lacks its details is final";

  rig.hints = {Hint::GET_VERSION_FROM_GATE};
  EXPECT_EQ(Run(Start({"--refuse", "Maintenance"})), "maintenance");
  EXPECT_EQ(Run(Start({"--refuse", "ForceUpdate"})), "force");
  EXPECT_EQ(Run(Start({"--refuse", "Forbidden"}), {forcing}), "updated") << "behind a gate the flags are not read";
}

TEST_P(Requesters, SpeakTheLegacyForm) {
  rig.hints = {Hint::ENABLE_LEGACY_VERSION_SYSTEM};
  const std::string service = Start({"--version", Format(R"({{"WendrilId": "w1", "ResourceDetail":
      {{"DataVersion": "{0}", "AndroidVersion": {{"Md5": "{1}", "Version": "2"}}}}}})",
                                                         rig.Detail().DataVersion, rig.Detail().ResVersion)});
  const std::string redirect = GetParam() == "http" ? service + "wendril/" : service;
  EXPECT_EQ(Run(Start({"--version", Format(R"({{"RedirectURL": "{0}"}})", redirect)})), "updated");
  EXPECT_THAT(rig.Stale(offered), IsEmpty());

  // A legacy service answers a stopped server with an error that names the configuration in force.
  EXPECT_EQ(Run(Start({"--error", "15:w1"})), "maintenance");
  EXPECT_EQ(Run(Start({"--error", "14:w1"})), "force");
  EXPECT_EQ(Run(Start({"--error", "13:w1"})),
            std::to_string(static_cast<int>(Testing::Updater::AppUpdaterErrorType::RequestGetVersionFailure)));
}

TEST_P(Requesters, LeaveAVersionThatLaterRepliesAreCheckedAgainst) {
  ASSERT_EQ(Run(StartService()), "updated");
  Texts heard;
  Messenger::AddListener<Testing::Updater::VmsMetaVersionInfo>(
      ResVersionEventDef::VMSMetaVersionUpdate,
      [&](const auto& info) { heard.push_back(info.ResVersion + info.ResMD5 + info.DataExt); });
  rig.app.ClearEntries();
  for (const char* patch : {"1", "2", "3", "3.0", "99999999999"}) {
    WireletUtil::Instance().CheckMetadataVersion({{"resversion", patch}, {"resmd5", "-md5"}},
                                                 Tessaroc::LoggerManager::GetLogger("test").get());
  }
  EXPECT_THAT(heard, ElementsAre("3-md5"));
  EXPECT_THAT(rig.app.Lines(Host::Console::Kind::Warning),
              ElementsAre(testing::EndsWith("local version:1.0.2, server patch:1"), testing::EndsWith("3.0"),
                          testing::EndsWith("999")));
}

INSTANTIATE_TEST_SUITE_P(, Requesters, testing::Values("http", "tcp"), [](const auto& info) { return info.param; });

struct LoneRequester : WireletTest {
  void Ask(IAppUpdaterRequester& requester, const std::string& url, Texts fallbacks = {}) {
    requester.ReqGetVersion({.Url = url, .FallbackUrlList = std::move(fallbacks)}, "1.0.1", "w1", "store",
                            FileServerType::CDN, [this](std::optional<GetVersionResponseInfo> info) {
                              answer = info;
                              if (stateOf) stateInCallback = stateOf();
                              events.push_back(info ? "answer" : "nothing");
                            });
  }

  std::optional<GetVersionResponseInfo> answer;
  // The requester is cleared only once its callback has returned.
  std::function<int()> stateOf;
  std::optional<int> stateInCallback;
};

TEST_F(LoneRequester, OverHttpNoUndecodableBodyAndNoRedirectLoopKeepsTheCallbackAway) {
  Testing::FaultyServer server;
  server.Put("/empty/vms", "\x08\x01");
  server.Put("/refusal/vms", "x-gate-error&{");
  server.Handle("/busy/vms", [](const auto&) {
    return Testing::FaultyServer::Reply{503, R"(x-gate-error&{"Err":"Busy"})"};
  });
  for (const std::string name : {"a", "b"}) {
    server.Handle("/" + name + "/vms", [next = server.Url(name == "a" ? "/b/" : "/a/")](const auto& request) {
      msg::GetResourceVersionResponse reply;
      reply.set_redirecturl(next);
      return Testing::FaultyServer::Reply{200, Answer(PacketOf(request.body), reply).SerializeAsString()};
    });
  }
  Messenger::AddListener<Http::HttpRequestInfo>(
      ResVersionEventDef::GetResourceHttpRequestFailed, [this](const auto& info) {
        events.push_back(Format("{0} {1}", info.HttpCode, app.Logged("gate error type:Busy") ? "after" : "before"));
      });
  AppUpdaterHttpRequester requester;
  stateOf = [&] { return static_cast<int>(requester.State()); };
  eachFrame = [&] {
    if (requester.State() == HttpState::WaitForReq) app.Step(3.1);
    requester.Update();
  };
  Ask(requester, server.Url("/busy/"), {server.Url("/empty/"), server.Url("/refusal/"), server.Url("/a/")});
  UntilSeen("nothing");
  RunFrames(5);
  EXPECT_THAT(events, ElementsAre("503 before", "nothing"));
  EXPECT_EQ(stateInCallback, static_cast<int>(HttpState::RequestFailure));
  EXPECT_EQ(requester.State(), HttpState::Idle);
  EXPECT_TRUE(app.Logged("gate error type:Busy"));
  EXPECT_TRUE(app.Logged("more than 20 redirects"));

  const auto first = server.Requests().at(0);
  EXPECT_EQ(first.Header("x-gate-client-ver") + " " + first.Header("x-gate-channel"), "1.0.1 store");
  EXPECT_EQ(MetadataOf(PacketOf(first.body)),
            (Texts{"AppVersion", "1.0.1", "Channel", "store", "PkgName", "com.tessaroc.test"}));
}

TEST_F(LoneRequester, OverHttpTheEndOfAReplacedRequestIsNotTakenForTheNew) {
  Testing::FaultyServer server;
  server.Handle("/service/vms", [](const auto& request) {
    msg::GetResourceVersionResponse reply;
    reply.mutable_resourcedetail()->set_md5("md5");
    reply.mutable_resourcedetail()->set_version("2");
    reply.mutable_datadetail()->set_version("3");
    return Testing::FaultyServer::Reply{200, Answer(PacketOf(request.body), reply).SerializeAsString()};
  });
  Messenger::AddListener<Http::HttpRequestInfo>(ResVersionEventDef::GetResourceHttpRequestFailed,
                                                [this](const auto&) { events.push_back("failed"); });
  AppUpdaterHttpRequester requester;
  eachFrame = [&] { requester.Update(); };
  Ask(requester, Format("http://127.0.0.1:{0}/", Testing::Loopback::FreePort()));
  requester.Update();
  // Its failure, on its way now, would otherwise leave the new request without an address to go on with.
  Ask(requester, server.Url("/service/"));
  Until([&] { return !events.empty(); });
  RunFrames(5);
  EXPECT_THAT(events, ElementsAre("answer"));
  EXPECT_EQ(answer->update_detail.value().ResVersionNum, "2");
}

TEST_F(LoneRequester, OverAStreamAnAddressHasAMinuteForItsReply) {
  ScriptedPeer server(*this);
  const auto client = std::make_shared<WireletClient>();
  AppUpdaterStreamRequester requester(client);
  eachFrame = [&] { client->Update(), requester.Update(); };
  msg::GetResourceVersionResponse reply;
  reply.mutable_resourcedetail()->set_md5("md5");
  reply.mutable_resourcedetail()->set_version("2");
  reply.mutable_datadetail()->set_version("3");
  // A reply at 59 seconds is taken; without one, the address is left at the minute.
  for (const bool replies : {true, false}) {
    Ask(requester, Format("tcp://127.0.0.1:{0}/", server.Port()));
    if (replies) server.Accept();
    const netutils::RawPacket request = server.ReadPacket();
    app.Step(59);
    RunFrames(5);
    EXPECT_THAT(events, testing::IsEmpty());
    if (replies) {
      server.Write(Answer(request, reply));
      UntilSeen("answer");
      EXPECT_EQ(answer->update_detail.value().ResVersionNum, "2");
    } else {
      app.Step(1);
      UntilSeen("nothing");
    }
    events.clear();
  }
}

TEST_F(LoneRequester, OverAStreamASilentGateIsLeftForTheNext) {
  Manager::AppUpdaterHint(Hint::GET_VERSION_FROM_GATE, 1);
  Messenger::AddListener<ErrorCode_Connect, std::string>(ResVersionEventDef::HandShakeFailedOnGetResourceVersion,
                                                         [this](auto, std::string desc) { events.push_back(desc); });
  ScriptedPeer silent(*this);
  const GameServer moved({"--refuse", "EntranceUpdated"});
  const auto client = std::make_shared<WireletClient>();
  AppUpdaterStreamRequester requester(client);
  stateOf = [&] { return static_cast<int>(requester.State()); };
  eachFrame = [&] { client->Update(), requester.Update(); };
  Ask(requester, Format("tcp://127.0.0.1:{0}/", silent.Port()), {moved.Url("tcp")});
  silent.Accept();
  silent.ReadFrame();
  app.Step(15);
  UntilSeen("answer");
  silent.AwaitClose();
  // The client gives up on the silent gate as the requester would, and says so.
  EXPECT_THAT(events, ElementsAre(testing::HasSubstr("did not answer the handshake"), "EntranceUpdated", "answer"));
  EXPECT_EQ(answer->wendrilId, "2.0.0");
  EXPECT_EQ(stateInCallback, static_cast<int>(StreamState::RequestCompleted));
}

}  // namespace
}  // namespace WireletHelper::AppUpdaterRequester
