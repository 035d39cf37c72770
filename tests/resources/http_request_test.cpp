/*
 * Runs one HttpRequest against a local server with scripted faults and checks how many attempts a
 * load makes, when an attempt ends and which error remains. A test scripts the server's answers
 * for a path, starts a load, then steps frames and updates the loader until the callback has added
 * to the list of answers. Timeouts follow the host's clock, which the steps move, so waits of
 * minutes pass quickly. The rate limit's verdict is read back from the shared FileServerChoice.
 */
#include "resources/http_request.h"

#include "base/format.h"
#include "host/system/frame_time.h"
#include "resources/file_server_choice.h"
#include "support/faulty_server.h"
#include "support/recorded_log.h"
#include "support/test_app.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using testing::ElementsAre;
using Fault = FaultyServer::Fault;

class HttpRequestTest : public testing::Test {
 protected:
  // At scale 0 the stall timer stands still, so frames spent waiting for the real server cannot
  // time out an attempt. Tests of the timer set the scale to 1 themselves.
  HttpRequestTest() {
    LogToConsole();
    Host::FrameTime::SetScale(0);
    server.Put("/a", "0123456789");
  }

  void Load(std::string_view path) {
    loader.Load(server.Url(path), [this](const auto& bytes) { answers.emplace_back(bytes ? AsText(*bytes) : "none"); });
  }
  bool StepUntil(const std::function<bool()>& done, double patienceSeconds = 60) {
    return app.StepUntil([&] { return loader.Update(), done(); }, patienceSeconds);
  }
  /// The same with frames that leave the host's clock where it is.
  bool Settle(const std::function<bool()>& done) {
    // Patience is measured in real time because Step(0) leaves the host's clock still and would
    // never reach a limit set by it.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (loader.Update(); !done(); loader.Update()) {
      if (std::chrono::steady_clock::now() > patience) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.Step(0);
    }
    return true;
  }

  TestApp app;
  FaultyServer server;
  HttpRequest loader;
  std::vector<std::string> answers;
};

TEST_F(HttpRequestTest, MakesThreeAttempts) {
  server.Script("/a", {{Fault::ErrorPage, 500},
                       {Fault::Reset, 3},
                       {},
                       {Fault::ErrorPage, 204},
                       {Fault::EarlyClose, 3},
                       {Fault::ErrorPage, 404}});
  for (size_t load = 1; load <= 2; ++load) {
    Load("/a");
    // A load asked for while another runs is dropped: it brings no answer and no request, or the
    // count below would pass 6. The first load takes the script's 500, the reset and the good
    // answer; the second takes 204, the early close and 404, so even status 204 fails an attempt.
    Load("/ignored");
    ASSERT_TRUE(StepUntil([&] { return answers.size() == load; }));
  }
  EXPECT_THAT(answers, ElementsAre("0123456789", "none"));
  EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(HttpRequestTest, AnAnswerPastTheLargestDocumentFailsEachAttempt) {
  server.Put("/large", std::string(HttpRequest::kLargestDocument + 1, 'x'));
  server.Script("/a", std::vector<Fault>(3, {Fault::Endless}));
  for (const std::string_view path : {"/a", "/large"}) {
    const size_t before = answers.size();
    Load(path);
    ASSERT_TRUE(StepUntil([&] { return answers.size() > before; }));
  }
  EXPECT_THAT(answers, ElementsAre("none", "none"));
  EXPECT_THAT(loader.LastError(), testing::EndsWith(Format("past its bound of {0}", HttpRequest::kLargestDocument)));
  EXPECT_EQ(server.Requests().size(), 6u);
  EXPECT_LT(server.MostEndlessBytes(), HttpRequest::kLargestDocument + (16 << 20));
}

TEST_F(HttpRequestTest, AStallCountsInScaledTimeAndAClearedLoadNeverAnswers) {
  server.Script("/a", {{Fault::Stall, 4}, {Fault::Silence}});
  Load("/a");
  ASSERT_TRUE(StepUntil([&] { return loader.LoadSize() == 4; }));
  loader.Update();
  for (const float scale : {0, 1}) {
    Host::FrameTime::SetScale(scale);
    app.Step(4);
    loader.Update();
    loader.Update();
  }
  Host::FrameTime::SetScale(0);
  ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 2; }));

  // The second attempt is still held by the silent server. Once cleared, its release must not add
  // an answer beside the one for /missing.
  loader.Clear();
  server.Release();
  Load("/missing");
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre("none"));
}

TEST_F(HttpRequestTest, AnAttemptWaitsHalfAMinuteForItsFirstByteAndFourSecondsForEachNext) {
  Host::FrameTime::SetScale(1);
  server.Script("/a", {{Fault::Silence}, {Fault::Stall, 4}, {Fault::ErrorPage, 404}});
  const std::string url = server.Url("/a");
  Load("/a");
  ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
  // 29.8 s leaves the attempt waiting; 0.3 s more makes 30.1 and ends it. The 3.8 and 0.3 below do
  // the same around 4 s.
  for (const double seconds : {29.8, 0.3}) {
    EXPECT_EQ(server.Requests().size(), 1u) << seconds;
    app.Step(seconds);
    loader.Update();
  }
  ASSERT_TRUE(StepUntil([&] { return loader.LoadSize() == 4; }));
  for (const double seconds : {3.8, 0.3}) {
    EXPECT_EQ(server.Requests().size(), 2u) << seconds;
    app.Step(seconds);
    loader.Update();
  }
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre("none"));
  EXPECT_EQ(server.Requests().size(), 3u);
  // A stall has no error text of the request's own; a host's error names the address, which the line gives apart.
  EXPECT_THAT(app.Lines(Host::Console::Kind::Error),
              ElementsAre("[ERROR][HttpRequest] 0::" + url, "[ERROR][HttpRequest] 200::" + url,
                          "[ERROR][HttpRequest] 404:HTTP 404 NotFound:" + url));
  EXPECT_EQ(loader.LastError(), url + ": HTTP 404 NotFound");
  // Timeouts and a 404 do not report the server to FileServerChoice; falling below the rate limit
  // does, as the next test shows.
  EXPECT_FALSE(Tessaroc::AppUpdaterLib::Runtime::FileServerChoice::Instance().AsksObjectStorageFirst(
      server.Url(), "http://127.0.0.2"));
}

TEST_F(HttpRequestTest, ADrippingServerIsGivenUpOnWhileASlowOneFinishes) {
  using namespace std::chrono_literals;
  const std::string slow(1'200'000, 's');
  server.Put("/slow", slow);
  server.Put("/drip", std::string(1000, 'd'));
  // For each two seconds of the host's clock: one byte, and 6,000 bytes, which is 3,000 a second for 400 seconds.
  server.Script("/drip", {{Fault::Drip, 1}});
  server.Script("/slow", {{Fault::Drip, 6000}});
  for (const auto& [path, piece] : {std::pair{"/drip", 1}, {"/slow", 6000}}) {
    answers.clear();
    Load(path);
    // Its pieces come every two seconds from the request's arrival, which the clock does not pass.
    ASSERT_TRUE(Settle([&] { return server.Requests(path).size() == 1; }));
    auto taken = 0s;
    // `due` grows by one piece per two-second step, 18,000 bytes after three steps of /slow, so
    // the clock moves on only once the loader holds that step's bytes or has answered.
    for (uint64_t due = piece; answers.empty() && taken < 900s; due += piece, taken += 2s) {
      app.Step(2);
      ASSERT_TRUE(Settle([&] { return loader.LoadSize() >= due || !answers.empty(); })) << path << taken;
    }
    ASSERT_EQ(answers.size(), 1u);
    if (piece == 1) {
      EXPECT_EQ(answers[0], "none");
      EXPECT_EQ(taken, 60s);
      EXPECT_THAT(loader.LastError(),
                  testing::MatchesRegex(server.Url("/drip: it brought [0-9]+ bytes in 60 seconds")));
      // Giving up on the rate ends the load at once, without the two further attempts that other
      // failures get.
      EXPECT_EQ(server.Requests("/drip").size(), 1u);
      EXPECT_TRUE(Tessaroc::AppUpdaterLib::Runtime::FileServerChoice::Instance().AsksObjectStorageFirst(
          server.Url(), "http://127.0.0.2"));
    } else {
      EXPECT_TRUE(answers[0] == slow);
      // 200 pieces two seconds apart take 400 s; one step less is accepted.
      EXPECT_GE(taken, 398s);
    }
  }
}

}  // namespace
