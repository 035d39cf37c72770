/*
 * Fetches a gate entry list from a server that can be told to fail, and checks what the requester
 * makes of bad answers, stalls and replaced requests. The requester moves only when Update is
 * called, which the fixture does in every frame. Time is moved by stepping the application, so a
 * stall of many seconds costs the test almost nothing. Callbacks add to the shared list of events,
 * which is what the tests wait on and count.
 */
#include "fixtures.h"
#include "host/system/frame_time.h"
#include "support/faulty_server.h"
#include "wirelet/gate/gate_entry_requester.h"

namespace WireletHelper {
namespace {

using Fault = Testing::FaultyServer::Fault;

struct GateEntry : WireletTest {
  GateEntry() {
    eachFrame = [this] { requester.Update(); };
  }

  // Serves the body, asks for it and returns what the callback was given, or nothing after a
  // failure.
  std::optional<GateEntryConfig> Fetch(const std::string& body, int attempts = 3) {
    server.Put("/entry", body);
    std::optional<GateEntryConfig> result;
    const auto done = [&](bool success, const std::optional<GateEntryConfig>& config) {
      EXPECT_EQ(success, config.has_value());
      result = config;
      events.push_back("done");
    };
    requester.RequestGateEntry(server.Url("/entry"), done, attempts, 100);
    UntilSeen("done");
    // The extra frames give a second callback time to show up; exactly one event may be there.
    // Taking the events also lets the next Fetch wait for a new "done".
    RunFrames(3);
    EXPECT_EQ(TakeEvents().size(), 1u);
    return result;
  }

  Testing::FaultyServer server;
  GateEntryRequester requester;
};

TEST_F(GateEntry, ReadsTheListAfterAnErrorAndAStall) {
  server.Script("/entry", {{Fault::ErrorPage, 502}, {Fault::Stall, 5}});
  eachFrame = [this] {
    requester.Update();
    // The second request is the one that stalls, and 101 seconds pass the 100 it is allowed. Once
    // its retry is logged the clock is left alone, or the third request would run out of time as
    // well.
    if (server.Requests().size() == 2 && !app.Logged("retry count:2")) app.Step(101), requester.Update();
  };
  const GateEntryConfig config = Fetch(R"({"_meta_auto_gen_": {"id": "7"}, "other": 1,
      "servers": [{"url": "a", "fallback": ["b", 2]}, {"url": 5, "fallback": "c"}]})")
                                     .value();
  EXPECT_EQ(config.MetaData.id, "7");
  ASSERT_EQ(config.ServersData.Servers.size(), 2u);
  // Values of the wrong type do not fail the list. The number 2 becomes an empty text in its
  // place, the url 5 becomes empty, and a fallback that is no array gives an empty list.
  EXPECT_THAT(config.ServersData.Servers[0].fallbackList, ElementsAre("b", ""));
  EXPECT_EQ(config.ServersData.Servers[1].url, "");
  EXPECT_THAT(config.ServersData.Servers[1].fallbackList, IsEmpty());
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(GateEntry, EveryBadBodyOrLastErrorIsOneFailure) {
  const Texts kBodies{"", "<html>", "[]", R"({"servers": []})", R"({"_meta_auto_gen_": {}, "servers": {}})", "\xFF"};
  for (const std::string& body : kBodies) EXPECT_FALSE(Fetch(body)) << body;
  // One logged error for each of the six bodies, which is checked before the 404 below can add to
  // the log.
  EXPECT_EQ(app.Errors().size(), kBodies.size());
  server.Script("/entry", {{Fault::ErrorPage, 404}});
  EXPECT_FALSE(Fetch(R"({"_meta_auto_gen_": {}, "servers": []})", 1));

  for (const std::string body : {"any text", "\xFF"}) {
    server.Put("/entry", body);
    // The second request takes the place of this one at once, so "replaced" must not appear among
    // the events.
    requester.RequestGateEntry(server.Url("/entry"), GateEntryRequester::ConfigCallback(Note("replaced")));
    requester.RequestGateEntry(
        server.Url("/entry"),
        [&](bool, const std::optional<std::string>& text) { events.push_back(text.value_or("none")); }, 1, 100);
    // Waits for the idle state and not for an event, so that a callback too many would be in the
    // list compared below.
    Until([&] { return requester.State() == GateEntryRequester::InnerState::Idle; });
  }
  EXPECT_THAT(events, ElementsAre("any text", "none"));
}

TEST_F(GateEntry, OnlyGameTimeCountsTowardsAStall) {
  server.Put("/entry", R"({"_meta_auto_gen_": {}, "servers": []})");
  server.Script("/entry", {{Fault::Stall, 5}});
  requester.RequestGateEntry(server.Url("/entry"), GateEntryRequester::ConfigCallback(Note("done")), 3, 2);
  Until([&] { return server.Requests().size() == 1; });
  const auto stepSeconds = [&](int seconds) {
    // Steps one second at a time and stops at the first retry, so that the retried request does
    // not run out of its 2 seconds too.
    for (int i = 0; i < seconds && !app.Logged("Begin Retry"); ++i) app.Step(1), requester.Update();
  };

  // With the scale at zero, six steps of a second go well past the limit of 2 but add no game
  // time, so the request must still be waiting.
  Host::FrameTime::SetScale(0);
  stepSeconds(6);
  EXPECT_FALSE(app.Logged("Begin Retry"));
  EXPECT_EQ(requester.State(), GateEntryRequester::InnerState::Requesting);

  Host::FrameTime::SetScale(1);
  stepSeconds(4);
  EXPECT_TRUE(app.Logged("Begin Retry. retry count:1"));
  server.Release();
  UntilSeen("done");
}

}  // namespace
}  // namespace WireletHelper
