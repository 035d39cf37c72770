#include "resources/http_request.h"

#include "base/format.h"
#include "host/system/frame_time.h"
#include "support/faulty_server.h"
#include "support/test_app.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using testing::ElementsAre;
using Fault = FaultyServer::Fault;

class HttpRequestTest : public testing::Test {
 protected:
  HttpRequestTest() {
    Host::FrameTime::SetScale(0);
    server.Put("/a", "0123456789");
  }

  void Load(std::string_view path) {
    loader.Load(server.Url(path), [this](const auto& bytes) { answers.emplace_back(bytes ? AsText(*bytes) : "none"); });
  }
  bool StepUntil(const std::function<bool()>& done, double patienceSeconds = 60) {
    return app.StepUntil([&] { return loader.Update(), done(); }, patienceSeconds);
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

  loader.Clear();
  server.Release();
  Load("/missing");
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre("none"));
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
    auto taken = 0s;
    for (uint64_t due = piece; answers.empty() && taken < 900s; due += piece, taken += 2s) {
      app.Step(2);
      ASSERT_TRUE(StepUntil([&] { return loader.LoadSize() >= due || !answers.empty(); }, 5)) << path << taken;
    }
    ASSERT_EQ(answers.size(), 1u);
    if (piece == 1) {
      EXPECT_EQ(answers[0], "none");
      EXPECT_LE(taken, 302s);
      EXPECT_EQ(loader.LastError(), server.Url("/drip: no complete answer within 300 seconds"));
      EXPECT_EQ(server.Requests("/drip").size(), 1u);
    } else {
      EXPECT_TRUE(answers[0] == slow);
      EXPECT_GE(taken, 398s);
    }
  }
}

}  // namespace
