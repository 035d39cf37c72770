/*
 * Runs the HTTP clients against a scripted server: one that sends its queue in sequence, one that
 * pipelines, one for raw bytes, and the manager's agents. A test posts messages, runs frames that
 * update the client, and compares the texts that callbacks and listeners leave in one shared list,
 * in order. Most servers here echo the request, so a reply carries the code of its message and can
 * be told apart. Time limits are passed by stepping the application's clock, while the server's
 * own work takes real time and is waited for.
 */
#include <future>

#include "core/messenger/messenger.h"
#include "fixtures.h"
#include "host/scene/scene_object.h"
#include "support/faulty_server.h"
#include "support/loopback.h"
#include "wirelet/framework/http_manager.h"
#include "wirelet/http/raw_bytes_http_client.h"
#include "wirelet/http/wirelet_http_client.h"
#include "wirelet/http/wirelet_http_client_disorder.h"

namespace WireletHelper {
namespace {

using Tessaroc::Format;
using Tessaroc::ToBytes;
using Testing::FaultyServer;
using testing::HasSubstr;
using Reply = FaultyServer::Reply;
using Request = FaultyServer::Request;

std::string DeadUrl() { return Format("http://127.0.0.1:{0}/", Testing::Loopback::FreePort()); }

struct HttpTest : WireletTest {
  HttpTest() {
    // An echoed packet is a valid answer to every message in it, which is why most tests need no
    // server code of their own.
    server.Handle("/echo", [](const Request& request) { return Reply{200, request.body}; });
    Tessaroc::Core::MessengerSystem::Messenger::AddListener<std::string>(
        ResVersionEventDef::GateEntryUpdated, [this](std::string version) { events.push_back("entry " + version); });
  }

  std::string Serve(const std::string& path, Reply reply) {
    server.Handle(path, [reply](const Request&) { return reply; });
    return server.Url(path);
  }

  void AwaitRequests(size_t count) {
    // Counts every request since the server started, so callers pass running totals. A request is
    // counted when the server has it, which says nothing about its reply.
    Until([&] { return server.Requests().size() >= count; });
  }

  /// A client that is updated, whose failures are noted, and to which a busy machine is not slow.
  template <class Client>
  void Make(std::unique_ptr<Client>& client) {
    client = std::make_unique<Client>();
    client->SetExpectTime(100);
    // This limit is in milliseconds, while the expected time above is in seconds: app.Step(101)
    // makes a request slow, and only app.Step(201) ends it.
    client->SetTimeOut(200'000);
    client->Evt_RspFailed.Add(
        [this](int code, const std::string& name) { events.push_back(Format("{0} {1}", code, name)); });
    client->Evt_ReqTimeOutExpect.Add(Note("slow"));
    // Captures the caller's pointer itself, so a client that is replaced or reset is noticed in
    // the next frame. The pointer must outlive the last frame that runs.
    eachFrame = [&client] {
      if (client) client->Update();
    };
  }

  FaultyServer server;
  // Must stay below the server, whose address its initialiser uses.
  const std::string echo = server.Url("/echo");
};

struct Sequential : HttpTest {
  Sequential() {
    Make(client);
    // The first flag lets messages share a packet and the second repeats a failed request. Both
    // are off here; tests that need them call Init again.
    client->Init(false, false);
    client->Evt_ReqFailed.Add(Note("halt"));
  }

  void Post(const std::string& url, int code, TextMap metadata = {}, std::optional<TextMap> header = {},
            size_t size = 0) {
    client->PostRequestMsg(
        url, Checkup(code, Noise(size)),
        [=, this](const Message* reply) { events.push_back(Format(reply ? "reply {0}" : "none {0}", code)); },
        [=, this](int status) { events.push_back(Format("error {0} {1}", code, status)); }, metadata, header);
  }

  std::unique_ptr<WireletHttpClient> client;
};

TEST_F(Sequential, TheServerSeesTheHeadersAndMetadataOnBothBackEnds) {
  // Teaches the client a cookie with its first reply. The first request still carries the one
  // given in SetGateHeader; the second, made after the given one is gone, carries the learnt one.
  server.Handle("/sticky", [](const Request& request) {
    return Reply{200, request.body, {{"X-Gate-Stickiness-Cookie", "learnt"}}};
  });
  client->EnableGateSticknessCookie = true;
  client->SetVmsMetadata("1.2.3", "store", "en");
  client->SetGateHeader("1.2.3", "store", "7", "given", {{"x-zone", "3"}});
  client->SetHttpToken("token");
  // The message's own X-Zone replaces the gate's x-zone although the case differs, so the server
  // sees 4. The second message names no zone and gets the gate's 3.
  Post(server.Url("/sticky"), 1, {{"own", "1"}}, TextMap{{"X-Zone", "4"}, {"x-empty", ""}});
  UntilSeen("reply 1");

  // The same client goes on with the other back end, so the request id continues at 2 and the
  // learnt cookie is kept.
  client->SwitchSchemeMorvaWebRequest(Host::SceneObject::Create("host")->AddComponent<Http::MorvaHttpAgent>());
  client->SetUseHttpContinue(false);
  client->SetGateHeader("1.2.3", "", "7");
  // A line break cannot be part of a header's value. The header is left out as a whole, the
  // request goes out without it, and the log shows the key with the value masked.
  client->SetHttpToken("secret\r\nx-injected: 1");
  Post(echo, 2, {}, TextMap{{"x-empty", ""}});
  UntilSeen("reply 2");

  const auto seen = [&](size_t index) {
    Request request = server.Requests().at(index);
    // These are removed before the comparison; host, for one, holds a port that changes from run
    // to run.
    for (const char* name : {"host", "accept", "content-length"}) request.headers.Remove(name);
    std::string text;
    for (const auto& [name, value] : request.headers) text += Format("{0}={1} ", name, value);
    return text;
  };
  // The comparison covers the order of the headers as well. The empty header is sent by the first
  // back end and left out by the second.
  EXPECT_EQ(seen(0),
            "content-type=application/x-protobuf x-gate-client-ver=1.2.3 x-gate-channel=store x-gate-entry-version=7 "
            "x-zone=4 x-gate-stickiness-cookie=given x-vuk-user-token=token x-vuk-request-id=1 x-empty= ");
  EXPECT_EQ(seen(1),
            "content-type=application/x-protobuf x-gate-client-ver=1.2.3 x-gate-entry-version=7 "
            "x-zone=3 x-gate-stickiness-cookie=learnt x-vuk-request-id=2 ");
  // Metadata is a flat list in which each key is followed by its value. The client's own pairs
  // come first and the message's pair last.
  EXPECT_EQ(
      MetadataOf(PacketOf(server.Requests()[0].body)),
      (Texts{"AppVersion", "1.2.3", "Channel", "store", "PkgName", "com.tessaroc.test", "Language", "en", "own", "1"}));
  EXPECT_TRUE(app.Logged("add http header failed. key=x-vuk-user-token, value=***"));
  EXPECT_FALSE(app.Logged("secret"));
}

TEST_F(Sequential, BatchesStopAtTheLimitAtAnotherUrlAtOwnHeadersAndAtTheBlockSize) {
  client->Init(true, false, 3);
  for (int code = 1; code <= 4; ++code) Post(echo, code);
  // An empty map of headers is still a map of its own, so message 5 joins neither 4 nor 6. With 7
  // at another URL the packets are 1 to 3, then 4, 5, 6 and 7 alone.
  Post(echo, 5, {}, TextMap());
  Post(echo, 6);
  Post(echo + "?other", 7);
  UntilSeen("reply 7");
  std::vector<int> counts;
  for (const Request& request : server.Requests()) counts.push_back(PacketOf(request.body).rawany_size());
  EXPECT_THAT(counts, ElementsAre(3, 1, 1, 1, 1));

  // Needed before the second half: the old "reply 5" would end the wait below at once.
  events.clear();
  client->SetProtoPacketType(ProtoPacketType::TypeLengthValue);
  int code = 0;
  // Three blocks of 30,000 bytes stay within the limit of three messages but not within one
  // packet. The one of 70,000 is too large even alone: it ends with status 0 and does not hold up
  // the message behind it.
  for (const size_t size : {30'000, 30'000, 30'000, 70'000, 10}) Post(echo, ++code, {}, {}, size);
  UntilSeen("reply 5");
  EXPECT_THAT(events, ElementsAre("reply 1", "reply 2", "reply 3", "error 4 0", "reply 5"));
  // Five requests came before, so the four answered messages took three. Had the first three
  // shared a packet, two would have been enough.
  EXPECT_EQ(server.Requests().size(), 8u);
}

TEST_F(Sequential, RetriesThenHaltsUntilRetry) {
  // Four faults are exactly what the first message uses up with its attempts, so its next sending
  // is answered.
  server.Script("/echo", std::vector<FaultyServer::Fault>(4, {FaultyServer::Fault::ErrorPage, 500}));
  client->Init(false, true);
  EXPECT_FALSE(client->Retry());
  Post(echo, 1);
  Post(echo, 2);
  UntilSeen("halt");
  // The second message must stay in the queue after the halt; these frames would give it time to
  // go out.
  RunFrames(10);
  const std::string failed = "500 InternalServerError";
  EXPECT_THAT(TakeEvents(), ElementsAre(failed, failed, failed, failed, "error 1 500", "halt"));

  EXPECT_TRUE(client->Retry());
  // The request is in flight again, so there is nothing to retry until it ends.
  EXPECT_FALSE(client->Retry());
  UntilSeen("reply 2");
  RunFrames(2);
  EXPECT_THAT(events, ElementsAre("reply 1", "reply 2"));
  // Requests 0 to 3 are the failed attempts, so 4 is the retry and must carry the same bytes.
  // Request 5 is the second message, and 6 the retry asked for below.
  EXPECT_EQ(server.Requests().at(4).body, server.Requests().at(0).body);
  EXPECT_TRUE(client->Retry()) << "it stays the last failed request";
  AwaitRequests(7);
  EXPECT_EQ(server.Requests().at(6).body, server.Requests().at(0).body);
}

TEST_F(Sequential, AGateRefusalHoldsTheQueueUntilStop) {
  client->EnableCheckGateEntryUpdate = true;
  int code = 0;
  // Three refusals: a changed entrance, another reason, and a body that is no object at all. The
  // prefix alone is enough to hold the queue.
  for (const std::string json : {R"({"Err": "EntranceUpdated", "version": "7"})", R"({"Err": "Maintenance"})", "[]"}) {
    const size_t sent = server.Requests().size();
    Post(Serve("/gate", {503, "x-gate-error&" + json}), ++code);
    Post(echo, ++code);
    // The second message may not reach the server, so the total grows by one only.
    AwaitRequests(sent + 1);
    // The refusal has no sign of its own but the broadcast of a changed entrance.
    const auto heard = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    Until([&] { return std::chrono::steady_clock::now() > heard; });
    // Passes the expected time of 100 seconds. That "slow" is reported shows that the refused
    // request still counts as being in flight, which is also why Retry declines.
    app.Step(101);
    UntilSeen("slow");
    EXPECT_FALSE(client->Retry());
    EXPECT_EQ(server.Requests().size(), sent + 1) << "the queue waits";
    // Drops the refused request and the one waiting behind it. Only the message posted after this
    // is answered: code 3 in the first round, 6 in the second.
    client->Stop();
    Post(echo, ++code);
    UntilSeen(Format("reply {0}", code));
    const Texts seen = TakeEvents();
    // Looks for single events and not for an exact list, since a changed entrance adds an event of
    // its own.
    EXPECT_THAT(seen, testing::Contains("slow")) << json;
    EXPECT_THAT(seen, testing::Not(testing::Contains(HasSubstr("503")))) << json;
  }
  EXPECT_THAT(events, IsEmpty());
  EXPECT_TRUE(client->CheckGateError(ToBytes(R"(x-gate-error&{"Err": "EntranceUpdated", "version": "8"})")));
  EXPECT_THAT(events, ElementsAre("entry 8"));
}

TEST_F(Sequential, EveryWayOfNotAnsweringEndsTheRequest) {
  // A limit of zero ends the request without the clock being moved.
  client->SetTimeOut(0);
  Post(echo, 0);
  UntilSeen("halt");
  EXPECT_THAT(TakeEvents(), ElementsAre("408 RequestTimeout", "error 0 408", "halt"));
  // Leaves the halted state, in which a new message would wait in the queue.
  client->Stop();
  client->SetTimeOut(200'000);

  // One fault for each later request to this path, in order: the message with code 1, its retry,
  // and the message with code 3.
  server.Script("/echo",
                {{FaultyServer::Fault::Stall, 3}, {FaultyServer::Fault::Silence}, {FaultyServer::Fault::Silence}});
  // Keeps "slow" out of the exact lists below, although the clock is moved by hundreds of seconds.
  client->SetExpectTime(1e9);
  Post(echo, 1);
  AwaitRequests(1);
  RunFrames(20);
  Until([&] { return app.Step(201), !events.empty(); });
  UntilSeen("halt");
  EXPECT_THAT(TakeEvents(), ElementsAre("408 RequestTimeout", "error 1 408", "halt"));

  client->Retry();
  AwaitRequests(2);
  // Stopping a request in flight is reported as a time-out of the response, but calls neither the
  // message's error callback nor the halt listener. The list below therefore has no "error 1".
  client->Stop();
  UntilSeen("408 RequestTimeout");
  Post(DeadUrl(), 2);
  UntilSeen("halt");
  EXPECT_THAT(TakeEvents(),
              ElementsAre("408 RequestTimeout", HasSubstr("ConnectFailure"), HasSubstr("error 2"), "halt"));

  const auto host = Host::SceneObject::Create("host");
  client->SwitchSchemeMorvaWebRequest(host->AddComponent<Http::MorvaHttpAgent>());
  client->Stop();
  Post(echo, 3);
  AwaitRequests(3);
  // The agent lives on this object, so destroying it takes the request's back end away in
  // mid-flight. The request must still end, or the queue would wait for good.
  host->Destroy();
  UntilSeen("halt");
}

TEST_F(Sequential, AReplyThatTricklesEndsAsATimeOutThatNamesTheServer) {
  ScriptedPeer peer(*this);
  const std::string url = Format("http://127.0.0.1:{0}/", peer.Port());
  client->SetTimeOut(5000);
  Post(url, 1);
  peer.Accept();
  // The head is complete and promises 1000 bytes, so from here on only the body is outstanding.
  peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
  int seconds = 0;
  // A byte for each second: far too slow for the body, never silent for long.
  for (; events.empty() && seconds < 100; ++seconds) {
    peer.Write("x");
    RunFrames(5);
    app.Step(1);
  }
  UntilSeen("halt");
  // The limit is 5000 milliseconds and each round moves the clock by a second, so the end is due
  // at about the fifth; two more rounds are allowed for the frames in between.
  EXPECT_THAT(seconds, testing::AllOf(testing::Ge(5), testing::Le(7)));
  EXPECT_THAT(events, ElementsAre("408 RequestTimeout", "error 1 408", "halt"));
  EXPECT_TRUE(app.Logged(url + ": the body came too slowly"));
}

TEST_F(Sequential, AnEndlessReplyFailsAtTheBoundOfAWholeBody) {
  server.Script("/echo", {{FaultyServer::Fault::Endless}});
  Post(echo, 1);
  UntilSeen("halt");
  // The 7 is no HTTP status but the client's own code for the failure, and the message's error
  // callback gets the same number.
  EXPECT_THAT(TakeEvents(), ElementsAre("7 TooLarge", "error 1 7", "halt"));
  EXPECT_TRUE(app.Logged(Format("passes its bound of {0} bytes", Host::Http::kLargestWholeBody)));
  // The bound and a few buffers; a client that read on would take all that the server sends.
  EXPECT_LT(server.MostEndlessBytes(), Host::Http::kLargestWholeBody + (16 << 20));
}

TEST_F(Sequential, BadRepliesAndThrowingHandlersLoseNothingElse) {
  client->Init(true, true, 5);
  client->Evt_RecvPackFinish.Add(Note("finish"));
  client->Evt_RecvCommonError.Add(Note("common error"));
  // Status 200 with a body that is no packet. The message gets its error with that status, and
  // although retrying is on, the request is not sent again.
  Post(Serve("/portal", {200, "<html>Log in to the hotel's network</html>"}), 1);
  UntilSeen("finish");
  EXPECT_THAT(TakeEvents(), ElementsAre("error 1 200", "finish"));

  codec.TurnOnCompress(CompressType::Snappy);
  // Relies on all four messages being in one packet, which the limit of 5 allows. The second gets
  // content that cannot be read and the third the type name of an error, while the first and the
  // fourth stay whole.
  server.Handle("/damage", [](const Request& request) {
    netutils::RawPacket packet = PacketOf(request.body);
    packet.mutable_rawany(1)->set_raw("\x02\xFF\xFF");
    packet.mutable_rawany(2)->set_uri("netutils.ErrorResponse");
    return Reply{200, packet.SerializeAsString()};
  });
  client->PostRequestMsg(server.Url("/damage"), Checkup(1), [](const Message*) { throw std::runtime_error("oops"); });
  for (int code = 2; code <= 4; ++code) Post(server.Url("/damage"), code);
  UntilSeen("finish");
  // The first message leaves no event because its callback throws. The others are still handled in
  // order, and the packet still finishes.
  EXPECT_THAT(events, ElementsAre("none 2", "reply 3", "common error", "reply 4", "finish"));
  // One error each for the login page, the throwing callback and the unreadable message.
  EXPECT_THAT(app.Errors(),
              ElementsAre(HasSubstr("on parsing data"), HasSubstr("oops"), HasSubstr("parse message catch")));
}

TEST_F(HttpTest, TheRawClientGoesOnAfterGivingUp) {
  std::unique_ptr<RawBytesHttpClient> client;
  Make(client);
  client->Evt_ReqFailed.Add([&](int32_t id, int code) { events.push_back(Format("gave up {0} {1}", id, code)); });
  client->EnableAutoRetry = false;
  // Posted before Init. The request is not lost in silence: it fails with code 0 and is given up
  // under its id.
  client->PostRequestBytes(echo, ToBytes("early"), 10);
  UntilSeen("gave up 10 0");
  EXPECT_THAT(TakeEvents(), ElementsAre("0 UnknownError", "gave up 10 0"));

  client->Init();
  client->EnableAutoRetry = true;
  // One retry makes two attempts, hence the two 503 lines before the giving up. The body "busy"
  // lacks the gate's prefix, so the check for refusals lets it count as a common failure.
  client->MaxRetry = 1;
  client->EnableCheckGateEntryUpdate = true;
  client->Evt_RecvHeader.Add([&](int32_t, const TextMap& headers) {
    // A header with an empty value, such as x-b, is not passed on, and neither is Content-Length.
    EXPECT_TRUE(headers.Contains("x-a") && !headers.Contains("x-b") && !headers.Contains("Content-Length"));
  });
  client->Evt_RecvResponse.Add([&](ByteView body) {
    const auto& kept = client->ResponseHeaderMap();
    // While the body is delivered the map holds the headers of this one response. It is empty
    // again afterwards, also when a listener has thrown.
    EXPECT_TRUE(kept.size() == 1 && kept.begin()->second.Contains("x-a"));
    events.emplace_back(Tessaroc::AsText(body));
  });
  client->PostRequestBytes(Serve("/busy", {503, "busy"}), ToBytes("a"), 11);
  client->PostRequestBytes(Serve("/page", {200, "<html>", {{"x-a", "1"}, {"x-b", ""}}}), ToBytes("b"), 12);
  UntilSeen("<html>");
  EXPECT_THAT(TakeEvents(),
              ElementsAre("503 ServiceUnavailable", "503 ServiceUnavailable", "gave up 11 503", "<html>"));
  EXPECT_EQ(server.Requests("/page").at(0).Header("x-vuk-request-id"), "12");
  EXPECT_TRUE(client->ResponseHeaderMap().empty());

  // A listener that throws fails the send as any failure does, but the reply stands: it is not sent again.
  client->Evt_RecvHeader.Add([](int32_t id, const TextMap&) {
    if (id == 14) throw Tessaroc::InvalidOperationError("boom");
  });
  client->PostRequestBytes(server.Url("/page"), ToBytes("d"), 14);
  client->PostRequestBytes(server.Url("/page"), ToBytes("e"), 15);
  UntilSeen("<html>");
  EXPECT_THAT(TakeEvents(), ElementsAre("200 InvalidOperation", "<html>"));
  // Requests 12, 14 and 15, once each. Retrying is still on, so a second sending of 14 would make
  // it four.
  EXPECT_EQ(server.Requests("/page").size(), 3u);
  EXPECT_TRUE(app.Logged("request throw exception:boom, url:" + server.Url("/page") +
                         ", ExceptionType:InvalidOperation, statuCode:200, requestCount:1 , StackTrace:"));
  EXPECT_TRUE(client->ResponseHeaderMap().empty());

  // A refusal holds its request in flight, whatever the gate's reason.
  client->PostRequestBytes(Serve("/gate", {503, R"(x-gate-error&{"Err": "Forbidden"})"}), ToBytes("c"), 13);
  // Waits on the log, because the refusal itself raises no event.
  Until([&] { return app.Logged("connect gate server return error. recv str:x-gate-error&"); });
  app.Step(101);
  UntilSeen("slow");
  EXPECT_FALSE(client->Retry());
  EXPECT_THAT(events, ElementsAre("slow"));
}

TEST_F(HttpTest, PipelinedRepliesAreAppliedInTheOrderOfSending) {
  // Indexed by the sequence id, which starts at 1, so the first promise stays unused. The handler
  // copies the futures, which is why they are shared ones, and each reply waits until the test
  // releases its id.
  std::array<std::promise<void>, 6> released;
  std::vector<std::shared_future<void>> held;
  for (std::promise<void>& promise : released) held.push_back(promise.get_future());
  server.Handle("/held", [held](const Request& request) {
    const int id = std::stoi(request.Header("x-pipeline-sequence-id"));
    held.at(id).wait();
    if (id == 3) return Reply{502};
    return Reply{200, id == 4 ? "<html>" : request.body, {{"X-Pipeline-Server-Key", "key"}, {"Set-Cookie", "a=b"}}};
  });
  std::unique_ptr<WireLetHttpClientDisorder> client;
  Make(client);
  client->Evt_ReqEnd.Add(Note("end"));
  for (int code = 1; code <= 5; ++code)
    client->PostRequestMsg(server.Url("/held"), Checkup(code), Note(Format("reply {0}", code)));
  AwaitRequests(1);
  // Time for the other four to go out if they did not wait. The first request opens the session,
  // and its reply brings the server key and the cookie that the others must carry.
  RunFrames(20);
  EXPECT_EQ(server.Requests().size(), 1u) << "the others wait for the session";
  released[1].set_value();
  AwaitRequests(5);

  // Releases the replies in reverse while 2 is still held. Reply 3 is a failure and 4 cannot be
  // read, so only 5 has something to deliver, and it must wait for 2.
  for (const int id : {5, 4, 3}) {
    released[id].set_value();
    RunFrames(20);
  }
  UntilSeen("502 BadGateway");
  released[2].set_value();
  UntilSeen("reply 5");
  // The failure of 3 is reported as it arrives, before reply 2. Releasing 2 then lets 4 end
  // without a reply and 5 follow. Each of the five requests has one "end".
  EXPECT_THAT(events,
              ElementsAre("reply 1", "end", "end", "502 BadGateway", "reply 2", "end", "end", "reply 5", "end"));
  const std::vector<Request> requests = server.Requests();
  EXPECT_THAT(requests[0].Header("x-pipeline-session-key"),
              testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
  // The session key is made once by the client and repeated, while the server key and the cookie
  // come from the first reply.
  EXPECT_EQ(requests[4].Header("x-pipeline-session-key"), requests[0].Header("x-pipeline-session-key"));
  EXPECT_EQ(requests[4].Header("x-pipeline-server-key") + " " + requests[4].Header("cookie"), "key a=b");
}

TEST_F(HttpTest, AFailedOpeningRequestLeavesThePipelineWaiting) {
  std::unique_ptr<WireLetHttpClientDisorder> client;
  Make(client);
  client->PostRequestMsg(server.Url("/missing"), Checkup(1));
  client->PostRequestMsg(echo, Checkup(2), Note("second"));
  UntilSeen("404 NotFound");
  // The second message must not slip out after the failed opening, although it would have been
  // answered.
  RunFrames(10);
  EXPECT_EQ(server.Requests().size(), 1u);
  // The way out is to set the state by hand. The next sending opens a new session, and the message
  // that had been waiting goes first.
  client->PipelineState = HttpPipelineState::NoSession;
  client->PostRequestMsg(echo, Checkup(3), Note("third"));
  UntilSeen("third");
  EXPECT_THAT(events, ElementsAre("404 NotFound", "second", "third"));
}

TEST_F(HttpTest, PipelinedUnreadableRepliesAreLogged) {
  const std::string body(100, 'x');
  // The expected events differ by case: a connection that closes early is also reported as a
  // failed response, while a body that came but cannot be read is only logged.
  server.Script("/short", {{FaultyServer::Fault::EarlyClose, 5}});
  const struct {
    std::string url;
    Texts events;
    std::string line;
  } kReplies[] = {
      {Serve("/short", {200, body}), {"end", "5 ConnectionClosed"}, "[WARN][WireLetHttpClientDisorder] request throw"},
      {Serve("/twice", {200, body, {{"Content-Length", "3"}}}),
       {"end"},
       "[ERROR][WireLetHttpClientDisorder] Exception"},
      {Serve("/garbage", {200, "\xFF\xFF\xFF\xFF"}), {"end"}, "[ERROR][WireLetHttpClientDisorder] Exception"},
  };
  for (const auto& [url, expected, line] : kReplies) {
    // Clears the log so that the single line expected below belongs to this reply and not to the
    // one before.
    app.ClearEntries();
    std::unique_ptr<WireLetHttpClientDisorder> client;
    Make(client);
    client->Evt_ReqEnd.Add(Note("end"));
    client->Evt_RecvPackFinish.Add(Note("finish"));
    client->PostRequestMsg(url, Checkup(1), Note("reply"));
    UntilSeen("end");
    RunFrames(3);
    EXPECT_EQ(TakeEvents(), expected) << url;
    std::vector<std::string> lines = app.Lines(Host::Console::Kind::Warning);
    // Warnings and errors are put into one list, so a reply that is logged once as each fails too.
    std::ranges::copy(app.Errors(), std::back_inserter(lines));
    EXPECT_THAT(lines, ElementsAre(testing::StartsWith(line))) << url;
  }
}

TEST_F(HttpTest, AnyCallbackMayStopOrDestroyItsClient) {
  server.Handle("/error", [](const Request& request) {
    return Reply{200, Answer(PacketOf(request.body), ErrorReply(1)).SerializeAsString()};
  });
  // Tries each place where a client calls back, with two rounds for each: even rounds stop the
  // client there and odd ones destroy it. Round 5, for example, destroys it in place 2, the third
  // callback registered.
  const auto exercise = [&]<class Client>(std::unique_ptr<Client> client, int places, auto setUp) {
    for (int round = 0; round < 2 * places; ++round) {
      Make(client);
      bool acted = false;
      int place = 0;
      const auto next = [&] {
        // Numbers the callbacks in the order in which they are made; the number is fixed then, not
        // when the callback runs. Only the chosen one acts, and only once, since after a reset
        // there is no client left to stop.
        return [&, mine = place++ == round / 2](auto&&...) {
          if (mine && !std::exchange(acted, true)) round % 2 ? client.reset() : client->Stop();
        };
      };
      client->Evt_Update.Add(next());
      client->Evt_ReqEnd.Add(next());
      client->Evt_RspFailed.Add(next());
      client->Evt_RecvMsg.Add(next());
      client->Evt_RecvCommonError.Add(next());
      client->Evt_RecvPackFinish.Add(next());
      client->RegisterMessageHandler("netutils.CmdCheckup", next());
      setUp(*client, next);
      // Seven places are common to both clients, and setUp adds six or two. A count that is not
      // kept up to date would leave callbacks untried, so it is checked in each round.
      ASSERT_EQ(place, places);
      Until([&] { return acted; });
      // Work that the client had left behind, or replies still under way, would come to light in
      // these frames.
      RunFrames(3);
      client.reset();
    }
  };
  // A faulty path must not run out of faults: each of the 18 rounds of the pipelined client may
  // use one.
  server.Script("/silent", std::vector<FaultyServer::Fault>(100, {FaultyServer::Fault::Silence}));
  exercise(std::unique_ptr<WireletHttpClient>(), 13, [&](WireletHttpClient& client, auto next) {
    // Pairs the messages, so the first can stop the client while the second of the same packet is
    // still to be handled. That holds for the echoed pair and for the pair that fails with 404.
    client.Init(true, false, 2);
    client.Evt_ReqBegin.Add(next());
    client.Evt_ReqFailed.Add(next());
    client.Evt_RecvHeader.Add(next());
    client.Evt_RecvResponse.Add(next());
    client.PostRequestMsg(echo, Checkup(1), next());
    client.PostRequestMsg(echo, Checkup(2));
    client.PostRequestMsg(server.Url("/error"), Checkup(3));
    client.PostRequestMsg(server.Url("/missing"), Checkup(4), {}, next());
    client.PostRequestMsg(server.Url("/missing"), Checkup(5));
  });
  exercise(std::unique_ptr<WireLetHttpClientDisorder>(), 9, [&](WireLetHttpClientDisorder& client, auto next) {
    // With a negative expected time a request is late as soon as it is looked at, so the listener
    // for slowness runs without the clock being moved.
    client.SetExpectTime(-1);
    client.Evt_ReqTimeOutExpect.Add(next());
    client.PostRequestMsg(echo, Checkup(1), next());
    for (const char* path : {"/error", "/missing", "/silent"}) client.PostRequestMsg(server.Url(path), Checkup(2));
  });
  EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST_F(HttpTest, TheAgentsReportEveryEnding) {
  using Tessaroc::Framework::FrameworkEntry;
  auto& http = FrameworkEntry::GetModule<Tessaroc::Framework::Http::HttpManager>();
  http.SetTimeoutSecond(200);
  const auto text = [](const Http::HttpData& data) { return data ? std::string(Tessaroc::AsText(*data)) : "none"; };
  const auto plain = [&](const Http::HttpData& data) { events.push_back(text(data)); };
  const auto full = [&](const Http::HttpRequestInfo& info, const Http::HttpData& data) {
    // An event reads success, status, size sent, size received, path and body. The server's own
    // address is cut off; the minimum keeps substr from throwing when the url is shorter than
    // that.
    events.push_back(Format("{0} {1} {2} {3} {4} {5}", info.IsSuccess, info.HttpCode, info.ReqBodySize,
                            info.RspBodySize, info.Url.substr(std::min(info.Url.size(), server.Url().size())),
                            text(data)));
  };
  const auto outcome = [&] {
    Until([&] { return !events.empty(); });
    return TakeEvents().at(0);
  };
  const std::string good = Serve("/good", {200, "yes"}), bad = Serve("/bad", {500, "no"});
  // The second value is already escaped and must reach the url as it stands, not escaped once
  // more.
  const TextMap args{{"a", "1"}, {"b", "%20"}};

  // A header whose name holds a space cannot be sent, yet the request goes out and gets the
  // server's answer.
  http.PostHttpRequest(bad, {{"Content-Type", "text/plain"}, {"bad name", "1"}}, ToBytes("body"), full);
  EXPECT_EQ(outcome(), "False 500 4 2 /bad no");
  // The same failure, seen by the plain callback, has no data, so the reason is found only in the
  // log.
  http.GetHttpRequest(bad, {}, args, plain);
  EXPECT_EQ(outcome(), "none");
  EXPECT_TRUE(app.Logged("http get response not success, code:InternalServerError, url:" + bad + "?a=1&b=%20"));
  http.GetHttpRequest(good, {}, args, full);
  EXPECT_EQ(outcome(), "True 200 0 3 /good yes");
  http.PostHttpRequest(DeadUrl(), {}, ToBytes("body"), full);
  EXPECT_EQ(outcome(), "False 0 0 0  none");
  // This agent reports the url with its arguments and withholds the body of a failure, though its
  // size is given. The POST above passed the body on.
  http.GetMorvaWebRequest(bad, {}, args, full);
  EXPECT_EQ(outcome(), "False 500 0 2 /bad?a=1&b=%20 none");

  http.GetMorvaWebRequest(good, {}, {}, plain);
  http.Shutdown();
  http.GetHttpRequest(good, {}, {}, plain);
  // No frame runs after the shutdown, so what is here was reported at once: one "none" for the two
  // requests.
  EXPECT_THAT(TakeEvents(), ElementsAre("none"));
  // The manager can still be used after its shutdown, at least through this agent.
  http.PostMorvaWebRequest(echo, {}, ToBytes("body"), full);
  EXPECT_EQ(outcome(), "True 200 4 4 /echo body");
  EXPECT_THROW(http.SetTimeoutSecond(0), Tessaroc::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace WireletHelper
