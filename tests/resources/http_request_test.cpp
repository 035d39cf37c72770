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
  bool StepUntil(const std::function<bool()>& done) {
    return app.StepUntil([&] { return loader.Update(), done(); });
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

}  // namespace
