#include "wirelet/websocket/web_socket.h"

#include "fixtures.h"
#include "host/net/trust.h"
#include "host/system/main_thread.h"
#include "support/certificate.h"
#include "support/loopback.h"
#include "wirelet/websocket/wirelet_websocket_client.h"

namespace WireletHelper {
namespace {

using namespace Tessaroc::MorvaWebSocket::Runtime;
using Tessaroc::Format;
using testing::HasSubstr;
using testing::StartsWith;

struct WebSockets : WireletTest {
  std::shared_ptr<WebSocket> Watched(const std::string& address) {
    const auto socket = WebSocket::Create(address);
    socket->OnOpen.Add(Note("open"));
    socket->OnError.Add([this](auto&, const ErrorEventArgs& error) { events.push_back("error " + error.Message); });
    socket->OnClose.Add([this](auto&, const CloseEventArgs& close) {
      events.insert(events.end(), {Format("{0} {1}", close.Code, close.Reason), "closed"});
    });
    socket->OnMessage.Add([this](auto&, const MessageEventArgs& message) {
      events.push_back((message.IsText() ? "text " : "binary ") + std::string(message.Data()));
    });
    return socket;
  }

  Texts UntilClosed() {
    UntilSeen("closed");
    events.pop_back();
    return TakeEvents();
  }
};

TEST_F(WebSockets, CarriesMessagesAndThePeersCloseCodeAlsoAfterASweep) {
  const GameServer server;
  const auto socket = Watched(server.Url("ws", "/mirror"));
  const std::string large = Noise(300'000);
  socket->SendAsync(Tessaroc::ToBytes(large));
  socket->SendAsync(Bytes());
  socket->SendAsync("close");
  socket->ConnectAsync();
  socket->ConnectAsync();
  const Texts first = UntilClosed();
  EXPECT_TRUE(std::ranges::is_permutation(
      first, Texts{"error socket is busy.", "open", "binary " + large, "binary ", "4000 as asked"}));

  Until([&] { return socket->IsAtRest(); });
  app.Step(61);
  EXPECT_EQ(WebSocketManager::Instance().Count(), 0u);
  socket->ConnectAsync();
  socket->SendAsync("grüß");
  UntilSeen("text grüß");
  socket->CloseAsync();
  EXPECT_THAT(UntilClosed(), ElementsAre("open", "text grüß", "1000 Normal Closure"));
  EXPECT_EQ(CloseEventArgs{4000}.StatusCode(), CloseStatusCode::Unknown);
}

TEST_F(WebSockets, ACloseThatThePeerBeginsReadsClosingUntilItEnds) {
  auto server = std::make_unique<GameServer>();
  const auto socket = Watched(server->Url("ws", "/close-deaf"));
  socket->ConnectAsync();
  // The peer takes none of it, and our answer to its close waits behind it.
  socket->SendAsync(Bytes(32 << 20));
  UntilSeen("open");
  Until([&] { return socket->ReadyState() == WebSocketState::Closing; });
  server.reset();
  const Texts ended = UntilClosed();
  EXPECT_EQ(ended.front(), "open");
  EXPECT_THAT(ended.back(), StartsWith("1006 "));
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
}

TEST_F(WebSockets, ACallThatFailsRaisesItsErrorLaterWhereTheOtherEventsComeFrom) {
  const GameServer server;
  for (const bool onMainThread : {false, true}) {
    NoWebGL::WebSocket::SetRunOnMainThread(onMainThread);
    // It never answers the close, so that the socket stays closing.
    const auto socket = Uniform::WebSocket::Create(server.Url("ws", "/deaf"));
    std::mutex mutex;  // Guards heard.
    Texts heard;
    const auto hear = [&](const std::string& event) {
      const std::lock_guard lock(mutex);
      heard.push_back(event + (Host::MainThread::IsCurrent() ? " on the main thread" : ""));
    };
    const auto count = [&] {
      const std::lock_guard lock(mutex);
      return heard.size();
    };
    socket->OnOpen.Add([&](auto&, auto&) { hear("open"); });
    socket->OnError.Add([&](auto&, const ErrorEventArgs& error) { hear(error.Message); });
    socket->CloseAsync();
    if (onMainThread) {
      EXPECT_EQ(count(), 0u) << "not from inside the call";
    }
    Until([&] { return count() == 1; });
    socket->ConnectAsync();
    socket->SendAsync("go");
    Until([&] { return count() == 2; });
    socket->CloseAsync();
    socket->SendAsync("late");
    Until([&] { return count() == 3; });
    const std::string where = onMainThread ? " on the main thread" : "";
    EXPECT_THAT(heard, ElementsAre("the socket is not open" + where, "open" + where, "the socket is closing" + where));
  }
}

TEST_F(WebSockets, EveryFailureIsAnErrorAndThenAClose) {
  const Testing::Certificate certificate;
  auto server = std::make_unique<GameServer>(Texts{"--tls", certificate.File(), certificate.KeyFile()});
  const std::string secure = server->Url("wss");
  const auto expectFailure = [&](const std::string& address, const std::string& cause) {
    const auto socket = Watched(address);
    socket->ConnectAsync();
    EXPECT_THAT(UntilClosed(), ElementsAre(HasSubstr(cause), StartsWith("1006 "))) << address;
  };
  expectFailure(secure, "certificate verify failed");
  expectFailure(Format("ws://127.0.0.1:{0}", Testing::Loopback::FreePort()), "refused");
  expectFailure(server->Url("http"), "no ws://");
  expectFailure(server->Url("ws", "/a\r\nx-injected: 1"), "no ws://");
  Host::Tls::TrustCertificates(certificate.File());
  expectFailure(Format("wss://localhost:{0}", server->Port("wss")), "certificate verify failed");

  const auto socket = Watched(secure);
  socket->ConnectAsync();
  UntilSeen("open");
  server.reset();
  EXPECT_THAT(UntilClosed(), ElementsAre("open", StartsWith("error "), StartsWith("1006 ")));
}

TEST_F(WebSockets, AMessageWithoutEndIsRefusedAtItsBound) {
  const GameServer server;
  const auto socket = Watched(server.Url("ws", "/endless"));
  socket->ConnectAsync();
  socket->SendAsync("go");
  // Fragments that never end the message: the client gives up at 64 MiB, and no message reaches the game.
  EXPECT_THAT(UntilClosed(),
              ElementsAre("open", HasSubstr("exceeded the locally configured limit"), StartsWith("1006 ")));
}

TEST_F(WebSockets, AServerThatNeverOrOnlySlowlyAnswersTheHandshakeTimesOut) {
  const std::string answer = "HTTP/1.1 101 Switching Protocols\r\n";
  ScriptedPeer peer(*this);
  for (const bool trickles : {false, true}) {
    const auto socket = Watched(Format("ws://127.0.0.1:{0}/", peer.Port()));
    socket->ConnectAsync();
    peer.Accept();
    for (int second = 0; second < 14; ++second) {
      if (trickles) peer.Write(answer.substr(second, 1));
      app.Step(1);
    }
    RunFrames(10);
    EXPECT_THAT(events, IsEmpty()) << "too soon";
    app.Step(1);
    EXPECT_THAT(UntilClosed(),
                ElementsAre("error the connection did not open in time", "1006 the connection did not open in time"));
  }
}

TEST_F(WebSockets, AMessageThatTricklesOrStopsForPingsAndAnUnansweredCloseEndAtTheirLimits) {
  const GameServer server;
  const struct {
    const char* path;
    double limit;  // In seconds of the host's clock.
    const char* cause;
  } kPeers[] = {
      {"/trickle", 15, "the message came too slowly"},
      {"/pings", 15, "the message came too slowly"},
      {"/deaf", 5, "the closing handshake did not end in time"},
  };
  for (const auto& [path, limit, cause] : kPeers) {
    const auto socket = Watched(server.Url("ws", path));
    socket->ConnectAsync();
    socket->SendAsync("go");
    UntilSeen("open");
    RunFrames(20);
    if (std::string_view(path) == "/deaf") {
      socket->CloseAsync();
      RunFrames(20);
    }
    app.Step(limit - 0.5);
    RunFrames(20);
    EXPECT_THAT(events, ElementsAre("open")) << path << ": too soon";
    app.Step(1);
    EXPECT_THAT(UntilClosed(), ElementsAre("open", "error " + std::string(cause), "1006 " + std::string(cause)))
        << path;
  }
}

TEST_F(WebSockets, ASocketThatIsDroppedWhileOpenClosesAsTheProtocolAsks) {
  const GameServer server;
  auto socket = Watched(server.Url("ws", "/mirror"));
  socket->ConnectAsync();
  socket->SendAsync("hello");
  UntilSeen("text hello");
  socket.reset();
  const auto asking = Watched(server.Url("ws", "/last-close"));
  asking->ConnectAsync();
  UntilSeen("text 1000 Normal Closure");
}

TEST_F(WebSockets, TheClientBatchesAndReadsFragmentedReplies) {
  const GameServer server;
  WireletWebsocketClient client;
  eachFrame = [&] { client.Update(); };
  codec.TurnOnCompress(CompressType::Gzip);
  client.Init(true, 3);
  client.Evt_RecvPackFinish.Add(Note("finish"));
  client.Evt_OnWebSocketClose.Add(Note("closed"));
  client.SendMessage(Checkup(0), Note("without a socket"));
  client.Connect(server.Url("ws", "/fragments"));
  client.SendMessage(Checkup(1, Noise(5000)), [](const Message&) { throw std::runtime_error("oops"); });
  client.SendMessage(Checkup(2, Noise(5000)),
                     [&](const Message& reply) { events.push_back(Format("reply {0}", CodeOf(reply))); });
  client.SendMessage(netutils::Empty(), Note("error reply"));
  client.SendMessage(Checkup(4), [&](const Message&) { client.CloseConnect(); });
  UntilSeen("closed");
  EXPECT_THAT(events, ElementsAre("reply 2", "error reply", "finish", "finish", "closed"));
  EXPECT_EQ(client.State(), WebSocketClientState::None);
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("RecvMsg catch exception : oops")));
  EXPECT_TRUE(app.Logged("errorReq=netutils.Empty"));
}

TEST_F(WebSockets, ABodyWhoseLayersFailReachesNoHandlerButTheGameHearsOfIt) {
  const GameServer server;
  WireletWebsocketClient client;
  codec.TurnOnAes(Bytes(32, 1), [](const std::string& name) { return name == "netutils.Ping"; });
  client.Init(true, 5);
  client.RegisterMessageHandler("netutils.CmdCheckup", Note("push"));
  client.Evt_RecvMsg.Add([&](int32_t, auto&, const std::string& uri, ByteView body) {
    events.push_back(Format("{0} {1}", uri, body.empty() ? -1 : body[0]));
  });
  client.Evt_RecvPackFinish.Add(Note("finish"));
  client.Connect(server.Url("ws", "/mirror"));
  netutils::Ping ping;
  ping.set_timestamp(1);
  client.SendMessage(Checkup(1), Note("encrypted"));
  client.SendMessage(ErrorReply(2));
  client.SendMessage(ping, Note("plain"));
  client.Update();
  // The mirror's packet says that its bodies are encrypted, and now the key is gone.
  codec.TurnOffAes();
  UntilSeen("finish");
  EXPECT_THAT(events,
              ElementsAre("netutils.CmdCheckup 1", "netutils.ErrorResponse 1", "plain", "netutils.Ping 8", "finish"));
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("uri=netutils.CmdCheckup"), HasSubstr("uri=netutils.ErrorResponse")));
}

TEST_F(WebSockets, AsyncHandlersRunOffTheMainThreadWhileTheGameGoesOnSending) {
  const GameServer server;
  std::atomic<int> replies = 0;
  auto client = std::make_unique<WireletWebsocketClient>();
  client->Init(false, 1, WebSocketType::AllPlatformAsync);
  client->Connect(server.Url("ws"));
  eachFrame = [&] {
    client->RegisterMessageHandler("netutils.CmdCheckup", [](const Message&) {});
    client->SendMessage(Checkup(1), [&](const Message&) { replies += !Host::MainThread::IsCurrent(); });
    client->Update();
  };
  Until([&] { return replies >= 50; });
  eachFrame();
  client.reset();
}

TEST_F(WebSockets, AnyCallbackMayDestroyTheClientOrMakeAnotherSocket) {
  const GameServer server;
  for (const WebSocketType type : {WebSocketType::AllPlatformSync, WebSocketType::AllPlatformAsync}) {
    for (int place = 0; place < 7; ++place) {
      std::atomic<bool> gone = false;
      auto client = std::make_unique<WireletWebsocketClient>();
      std::vector<std::shared_ptr<WebSocket>> others;
      const auto at = [&](int here) {
        return [&, here](auto&&...) {
          if (here != place) return;
          if (type == WebSocketType::AllPlatformSync)
            std::generate_n(back_inserter(others), 9, [] { return WebSocket::Create("ws://a"); });
          client.reset();
          gone = true;
        };
      };
      client->Init(true, 5, type);
      client->RegisterMessageHandler("netutils.CmdCheckup", at(1));
      client->Evt_RecvMsg.Add(at(3));
      client->Evt_RecvPackFinish.Add(at(4));
      client->Evt_OnWebSocketClose.Add(at(5));
      client->Evt_OnWebSocketError.Add(at(6));

      // Set up from inside the first callback, the client is in one thread's hands only.
      WireletWebsocketClient* const self = client.get();
      self->Evt_OnWebSocketOpen.Add([&, self] {
        if (place == 0) return at(0)();
        for (int code : {1, 2}) self->SendMessage(Checkup(code), at(2));
        self->Update();
      });
      self->Connect(place >= 5 ? "no address" : server.Url("ws"));
      Until([&] { return gone.load(); });
      RunFrames(3);
    }
  }
  EXPECT_THAT(app.Errors(), IsEmpty());
}

}  // namespace
}  // namespace WireletHelper
