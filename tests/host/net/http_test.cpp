/*
 * Tests the HTTP client through its three faces: a transfer that is polled, a call that answers in
 * a frame, and a stream whose reads block. Real exchanges go to nginx, broken ones to a server
 * whose faults are scripted for each path and used up one per request. The app's clock moves only
 * as the tests step it, so timeouts of an hour pass without waiting. Loops that wait for the
 * network step frames until a condition holds.
 */
#include "host/net/http.h"

#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "base/format.h"
#include "base/text.h"
#include "host/net/trust.h"
#include "host/system/package.h"
#include "support/faulty_server.h"
#include "support/loopback.h"
#include "support/nginx.h"
#include "support/test_app.h"

namespace {

using namespace Host::Http;
using namespace Tessaroc;
using namespace Testing;
using namespace std::chrono_literals;
using Fault = FaultyServer::Fault;

class HttpTest : public testing::Test {
 protected:
  Response Fetch(Request request) {
    Transfer transfer(std::move(request));
    // Even a request that is refused at once reports its result only in a later frame.
    EXPECT_FALSE(transfer.IsDone());
    EXPECT_TRUE(app.StepUntil([&] { return transfer.IsDone(); }));
    return transfer.Result();
  }

  TestApp app;
  FaultyServer server;
};

TEST_F(HttpTest, TalksToNginxOverOneKeptConnection) {
  Nginx nginx;
  nginx.Put("a b#1.txt", "0123456789");
  // The space is left raw, but the `#` has to be escaped, or it would start the fragment.
  const std::string url = nginx.Url("/a b%231.txt");

  EXPECT_EQ(AsText(Fetch({url}).body), "0123456789");
  EXPECT_EQ(Fetch({url, "HEAD"}).Header("content-length"), "10");
  // The file has the bytes 0 to 9, so a range up to 10 ends early and gives three bytes.
  EXPECT_EQ(AsText(Fetch({url, "GET", {{"Range", "bytes=7-10"}}}).body), "789");
  const Response missing = Fetch({nginx.Url("/none")});
  EXPECT_TRUE(missing.IsHttpError() && !missing.IsNetworkError());
  EXPECT_EQ(missing.error, nginx.Url("/none") + ": HTTP 404 NotFound");

  const auto log = nginx.TakeLog();
  ASSERT_EQ(log.size(), 4u);
  // The space was escaped on the way, while the existing %23 was not escaped a second time.
  EXPECT_EQ(log[0].path, "/a%20b%231.txt");
  EXPECT_EQ(log[2].range, "bytes=7-10");
  // The first and the last request share a connection, so the HEAD and the range in between did
  // not close it.
  EXPECT_EQ(log[0].connection, log[3].connection);

  // An error names the address without what may be secret.
  const std::string secretive = ReplaceAll(nginx.Url("/none"), "://", "://captain:secret@") + "?token=secret#secret";
  // The user, the password, the query and the fragment are all gone from the address in the error.
  EXPECT_EQ(Fetch({secretive}).error, nginx.Url("/none") + ": HTTP 404 NotFound");
  // The line break is replaced by question marks, which keeps the error on one line.
  EXPECT_EQ(Fetch({"gopher://a\r\nb"}).error, "gopher://a??b: not an http or https address");
}

TEST_F(HttpTest, RefusesACertificateUntilItIsTrusted) {
  Nginx nginx({.tls = true});
  nginx.Put("a", "secret");
  EXPECT_EQ(Fetch({nginx.Url("/a")}).failure, Failure::TrustFailure);
  // Takes effect for the next transfer of the running app, without a restart.
  Host::Tls::TrustCertificates(nginx.CertificateFile());
  EXPECT_EQ(AsText(Fetch({nginx.Url("/a")}).body), "secret");
}

TEST_F(HttpTest, TellsBrokenAnswersFromGoodOnes) {
  const std::string content(5000, 'x');
  server.Put("/a", content);
  server.Put("/b", content);
  // A redirect may lead to another path of the server but not to a file. A body without a stated
  // length ends with the connection and is still good.
  const std::pair<Fault, Failure> cases[] = {
      {{Fault::EarlyClose, 100}, Failure::ConnectionClosed},
      {{Fault::Reset, 100}, Failure::ConnectionClosed},
      {{Fault::Redirect, 0, "file:///etc/passwd"}, Failure::ProtocolError},
      {{Fault::Redirect, 0, "/b"}, Failure::None},
      {{Fault::NoLength}, Failure::None},
  };
  for (const auto& [fault, failure] : cases) {
    server.Script("/a", {fault});
    const Response response = Fetch({server.Url("/a")});
    EXPECT_EQ(response.failure, failure) << fault.kind << response.error;
    // The body is complete with status 200 exactly when no failure is reported, so a cut body
    // cannot pass for a whole one.
    EXPECT_EQ(AsText(response.body) == content && response.status == 200, failure == Failure::None) << fault.kind;
  }
  const std::string nobody = Format("http://127.0.0.1:{0}/", Loopback::FreePort());
  const Response refused = Fetch({nobody});
  EXPECT_EQ(refused.failure, Failure::ConnectFailure);
  EXPECT_THAT(refused.error, testing::StartsWith(nobody + ": "));
}

TEST_F(HttpTest, SendsNothingThatIsUnsafe) {
  // In turn: a file address, a bare path, a path that climbs out of its folder, an address without
  // its scheme, and line breaks in a header's value and in its name.
  const Request requests[] = {{"file:///etc/passwd"},
                              {"/etc/passwd"},
                              {app.PersistentFolder() + "/../package/settings.json"},
                              {server.Url("/a").substr(7)},
                              {server.Url("/a"), "GET", {{"Token", "a\r\nEvil: 1"}}},
                              {server.Url("/a"), "GET", {{"Evil: 1\r\nToken", "a"}}}};
  for (const Request& request : requests) EXPECT_EQ(Fetch(request).failure, Failure::InvalidRequest) << request.url;
  // All of them are refused before anything reaches the server.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, OnlyThePolledFaceReadsBuiltInFiles) {
  // In a file's path the `#` is part of the name and starts no fragment.
  const std::string path = Host::Package::BuiltInFolder() + "/a#1.x";
  // A missing built-in file is answered like a missing page, with a status and not with a network
  // failure.
  EXPECT_EQ(Fetch({path}).status, 404);
  WriteFile(path, "built in");
  EXPECT_EQ(AsText(Fetch({path}).body), "built in");
  // The file exists by now, so the exception comes from the kind of address.
  EXPECT_THROW(Stream({path}), IoError);
}

TEST_F(HttpTest, PostsAndCallsBackInAFrame) {
  server.Handle("/echo", [](const auto& request) { return FaultyServer::Reply{503, request.body, {{"X-Id", "7"}}}; });
  const Bytes body(2 << 20, 0);
  for (const bool expect : {false, true}) {
    std::optional<Response> answer;
    // The caller's Content-Length of 1 must not cut the body of 2 MiB, and a header with an empty
    // value must still be sent.
    Send({server.Url("/echo"), "POST", {{"Empty", ""}, {"Content-Length", "1"}}, body, expect},
         [&](Response& response) { answer = std::move(response); });
    // `answer` is captured by reference, so the loop may not go on before the callback has filled
    // it.
    ASSERT_TRUE(app.StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 503);
    // An error status does not cost the caller the body.
    EXPECT_TRUE(answer->body == body);
    EXPECT_EQ(answer->uploadedBytes, body.size());
    EXPECT_EQ(answer->Header("x-id"), "7");
    const TextMap seen = server.Requests().back().headers;
    EXPECT_TRUE(seen.Contains("empty"));
    EXPECT_EQ(seen.Contains("expect"), expect);
  }
}

TEST_F(HttpTest, EachLimitRunsOnTheHostsClock) {
  server.Put("/a", "0123456789");
  // One stall for each of the three transfers to this path. Each gets 4 of 10 bytes, which makes
  // the 12 awaited below and the progress of 0.4.
  server.Script("/a", std::vector<Fault>(3, {Fault::Stall, 4}));
  server.Script("/silent", {{Fault::Silence}});
  Transfer whole({.url = server.Url("/a"), .timeout = 1h});
  Transfer stalled({.url = server.Url("/a"), .stallTimeout = 1h});
  Transfer answered({.url = server.Url("/a"), .headerTimeout = 1h});
  Transfer silent({.url = server.Url("/silent"), .headerTimeout = 1h});
  ASSERT_TRUE(
      app.StepUntil([&] { return whole.ReceivedBytes() + stalled.ReceivedBytes() + answered.ReceivedBytes() == 12; }));
  EXPECT_EQ(whole.Status(), 200);
  EXPECT_DOUBLE_EQ(whole.Progress(), 0.4);

  // Moves the host's clock by an hour in one frame, which reaches each of the limits.
  app.Step(3600);
  ASSERT_TRUE(app.StepUntil([&] { return whole.IsDone() && stalled.IsDone() && silent.IsDone(); }));
  // `answered` is left out: its headers had come in time, so the header limit no longer applies to
  // it.
  for (Transfer* late : {&whole, &stalled, &silent}) EXPECT_EQ(late->Result().failure, Failure::Timeout);
  // Lets the stalled answer go on, so that the remaining transfer can finish.
  server.Release();
  ASSERT_TRUE(app.StepUntil([&] { return answered.IsDone(); }));
  EXPECT_FALSE(answered.Result().IsError());
}

TEST_F(HttpTest, ABodyMayComeSlowlyButNotByTheByte) {
  // At the slowest pace the body takes 10 seconds, twice the limit of 5, so the limit cannot be a
  // plain deadline for the whole body.
  constexpr size_t kLength = 10 * Host::kSlowestPace;
  // Bytes for each second of the host's clock: the slowest pace that passes, and a trickle.
  for (const size_t pace : {Host::kSlowestPace, size_t{1}}) {
    const int listener = Loopback::Listen();
    Transfer transfer({.url = Format("http://127.0.0.1:{0}/", Loopback::PortOf(listener)), .bodyTimeout = 5s});
    const int connection = accept(listener, nullptr, nullptr);
    std::string head;
    // Reads byte by byte up to the blank line that ends the request's head.
    for (char c; !head.ends_with("\r\n\r\n") && recv(connection, &c, 1, 0) == 1;) head += c;
    Loopback::SendAll(connection, Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\n\r\n", kLength));
    // Each turn is one second of the host's clock and sends `pace` bytes.
    for (size_t sent = 0; sent < kLength && !transfer.IsDone(); app.Step(1)) {
      Loopback::SendAll(connection, std::string(pace, 'x'));
      sent += pace;
      // Waits for the bytes to arrive before the clock moves on, so delays on the real network do
      // not count as slowness.
      ASSERT_TRUE(app.StepUntil([&] { return transfer.ReceivedBytes() == sent || transfer.IsDone(); }));
    }
    ASSERT_TRUE(app.StepUntil([&] { return transfer.IsDone(); }));
    const Response& response = transfer.Result();
    EXPECT_EQ(response.failure, pace == 1 ? Failure::Timeout : Failure::None) << pace;
    if (pace == 1) {
      EXPECT_THAT(response.error, testing::EndsWith("/: the body came too slowly"));
    }
    close(connection);
    close(listener);
  }
}

TEST_F(HttpTest, FortyRequestsAreOpenAtOnceAndCanBeCancelled) {
  server.Script("/a", std::vector<Fault>(40, {Fault::Silence}));
  std::vector<Call> calls;
  int cancelled = 0;
  for (int i = 0; i < 40; ++i) {
    calls.push_back(Send({server.Url("/a")}, [&](Response& r) { cancelled += r.failure == Failure::Cancelled; }));
  }
  // None of the 40 gets an answer, so all can only arrive if no request waits for another to end.
  ASSERT_TRUE(app.StepUntil([&] { return server.Requests().size() == 40; }));
  for (const Call& call : calls) call.Cancel();
  // A cancelled call still runs its callback, with its own kind of failure.
  EXPECT_TRUE(app.StepUntil([&] { return cancelled == 40; }));
}

TEST_F(HttpTest, PiecesWaitForTheirReaderAndLoseNothing) {
  std::string content(20 << 20, 0);
  // Scattered values make a lost or swapped piece change the content.
  for (size_t i = 0; i < content.size(); i += 997) content[i] = static_cast<char>(i);
  server.Put("/a", content);

  Transfer transfer({server.Url("/a")}, Transfer::Body::Pieces);
  // Nobody takes these bytes yet, so the transfer has to pause by itself.
  ASSERT_TRUE(app.StepUntil([&] { return transfer.ReceivedBytes() >= 8 << 20; }));
  std::string streamed;
  Stream stream({server.Url("/a")});
  for (ByteView piece; !(piece = stream.Read()).empty();) streamed += AsText(piece);
  EXPECT_TRUE(streamed == content);
  // Reading the other 20 MiB through the stream gave the transfer time to run on, yet it held
  // still below 9 MiB.
  EXPECT_LT(transfer.ReceivedBytes(), 9u << 20);

  std::string taken;
  ASSERT_TRUE(app.StepUntil([&] {
    // Taking bytes makes room for more. They are taken before the question whether the transfer is
    // done, so the last piece is not left behind.
    taken += AsText(transfer.TakeBytes());
    return transfer.IsDone();
  }));
  EXPECT_TRUE(taken == content);
}

TEST_F(HttpTest, AStreamThrowsForAnErrorStatusACutBodyAndAStop) {
  server.Put("/a", "0123456789");
  // The three faults go to the three streams below in this order.
  server.Script("/a", {{Fault::ErrorPage, 500}, {Fault::EarlyClose, 1}, {Fault::Stall, 0}});
  // An error status already throws from the constructor, before any read.
  EXPECT_THROW(Stream({server.Url("/a")}), IoError);

  Stream cut({server.Url("/a")});
  EXPECT_EQ(AsText(cut.Read()), "0");
  // An empty piece means a proper end, so a cut body has to throw instead.
  EXPECT_THROW(cut.Read(), IoError);

  std::stop_source stop;
  Stream stalled({server.Url("/a")}, stop.get_token());
  // The read blocks on its own thread as no byte comes. The stop ends it whether it arrives before
  // or during the read, and get() passes the exception on.
  auto reading = std::async(std::launch::async, [&] { stalled.Read(); });
  stop.request_stop();
  EXPECT_THROW(reading.get(), IoError);
}

TEST_F(HttpTest, ABodyPastItsBoundFailsBeforeItIsHeld) {
  server.Put("/two", std::string(2 << 20, 'x'));
  server.Put("/endless", "start");
  // Two are for the fetches below, the third for the stream at the end.
  server.Script("/endless", std::vector<Fault>(3, {Fault::Endless}));
  const std::string built = Host::Package::BuiltInFolder() + "/two";
  WriteFile(built, std::string(2 << 20, 'x'));
  // The flag tells whether the size is known in advance. The first request sets no bound and so
  // meets the default one.
  const std::pair<Request, bool> cases[] = {
      {{server.Url("/endless")}, false},
      {{.url = server.Url("/endless"), .largestBody = 1 << 20}, false},
      {{.url = server.Url("/two"), .largestBody = 1 << 20}, true},
      {{.url = built, .largestBody = 1 << 20}, true},
  };
  for (const auto& [request, stated] : cases) {
    const Response response = Fetch(request);
    EXPECT_EQ(response.failure, Failure::TooLarge) << request.url;
    EXPECT_THAT(response.error,
                testing::HasSubstr(Format("bound of {0}", request.largestBody.value_or(kLargestWholeBody))));
    // A stated length past the bound is refused before any byte, and growth never doubles past the bound.
    EXPECT_EQ(response.body.empty(), stated) << request.url;
    EXPECT_LE(response.body.capacity(), request.largestBody.value_or(kLargestWholeBody)) << request.url;
  }
  // The extra 16 MiB leave room for what is in the buffers between server and client.
  EXPECT_LT(server.MostEndlessBytes(), kLargestWholeBody + (16 << 20));

  Stream endless({.url = server.Url("/endless"), .largestBody = 1 << 20});
  uint64_t streamed = 0;
  // A stream hands out pieces up to the bound and throws only when the body goes past it.
  EXPECT_THROW(for (ByteView piece; !(piece = endless.Read()).empty();) streamed += piece.size(), IoError);
  EXPECT_LE(streamed, 1u << 20);
  // The stated length of 2 MiB is far past the bound of 1, but a HEAD answer carries no body that
  // could break it.
  EXPECT_FALSE(Fetch({.url = server.Url("/two"), .method = "HEAD", .largestBody = 1}).IsError());
}

TEST_F(HttpTest, ALengthThatIsNoNumberFailsAtOnce) {
  // 2^64, one more than an unsigned 64-bit integer holds, then a longer number, then digits
  // followed by a letter.
  for (const char* length : {"18446744073709551616", "99999999999999999999999", "12a"}) {
    // Keeps the server's own length out of the answer, so the one from the handler stands alone.
    server.Script("/a", {{Fault::NoLength}});
    server.Handle("/a", [&](const auto&) { return FaultyServer::Reply{200, "abc", {{"Content-Length", length}}}; });
    const Response response = Fetch({server.Url("/a")});
    EXPECT_EQ(response.failure, Failure::ProtocolError) << length;
    EXPECT_THAT(response.error, testing::HasSubstr(length));
    EXPECT_TRUE(response.body.empty()) << length;
  }
}

}  // namespace
