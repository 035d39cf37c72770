#include <random>

#include "core/messenger/messenger.h"
#include "fixtures.h"
#include "support/loopback.h"
#include "wirelet/framework/network_manager.h"
#include "wirelet/session/session.h"
#include "wirelet/stream/raw_bytes_client.h"

namespace WireletHelper {
namespace {

using Tessaroc::AsText;
using Tessaroc::ToBytes;
using enum TransProtocolType;

constexpr const char* kHere = "127.0.0.1";

/// The sessions, through the client that adds nothing to them.
struct Sessions : WireletTest {
  Sessions() {
    eachFrame = [this] { client.Update(); };
    client.Evt_ConnectFailed.Add(Note("failed"));
    client.Evt_Disconnect.Add([this](const std::string& reason) { events.push_back(reason); });
    client.Evt_RecvPacket.Add([this](const RawPayload& payload) { events.emplace_back(AsText(*payload)); });
  }

  void Connect(int port) {
    client.StartConnect(kHere, port, Note("connected"));
    UntilSeen("connected");
    events.clear();
  }

  void ConnectToPeer() {
    Connect(peer.Port());
    peer.Accept();
  }

  ScriptedPeer peer{*this};
  RawBytesClient client;
};

TEST_F(Sessions, FramesCutAtRandomPointsComeOutWholeAndMayBeKept) {
  std::vector<RawPayload> kept;
  client.Evt_RecvPacket.Add([&](const RawPayload& payload) { kept.push_back(payload); });
  ConnectToPeer();
  std::minstd_rand random(3);
  Texts payloads{"", Noise(200'000), "x"};
  while (payloads.size() < 300) payloads.push_back(Noise(random() % 2000, random()));
  std::string stream;
  for (const std::string& payload : payloads) stream += ScriptedPeer::Frame(payload);
  for (size_t at = 0, size; at < stream.size(); at += size) {
    size = 1 + random() % (random() % 2 ? 5 : 9000);
    peer.Write(stream.substr(at, size));
    RunFrames(1);
  }
  Until([&] { return events.size() >= payloads.size(); });
  EXPECT_TRUE(events == payloads);
  EXPECT_TRUE(std::ranges::equal(kept, payloads, {}, [](const RawPayload& payload) { return AsText(*payload); }));
  EXPECT_TRUE(app.Logged("bufferStream overflow"));
}

TEST_F(Sessions, WaitFrameWritesOneFrameInEachUpdate) {
  ConnectToPeer();
  for (const char* payload : {"", "b", "c"}) client.SendRawBytes(ToBytes(payload));
  eachFrame = [] {};
  EXPECT_TRUE(peer.StaysSilent());
  client.Update();
  EXPECT_EQ(peer.ReadFrame(), "");
  EXPECT_TRUE(peer.StaysSilent());
  client.Update();
  client.ClearMsgQueue();
  client.Update();
  EXPECT_EQ(peer.ReadFrame(), "b");
  EXPECT_TRUE(peer.StaysSilent());
}

TEST_F(Sessions, NoDelayWritesAtOnceAndKeepsTheOrderWhenThePeerIsSlow) {
  client.Init(TCP, SessionSendMode::NoDelay);
  ConnectToPeer();
  eachFrame = [] {};
  const Texts payloads{Noise(9'000'000), "small", Noise(1'000'000, 2)};
  for (const std::string& payload : payloads) client.SendRawBytes(ToBytes(payload));
  for (const std::string& payload : payloads) EXPECT_TRUE(peer.ReadFrame() == payload);
}

TEST_F(Sessions, ThePeersLastFramesComeBeforeItsClose) {
  const std::pair<std::string, std::string> kEndings[] = {
      {"", "Passive"}, {"\xFF\xFF\xFF\xFF", "Exception"}, {std::string("\x01\0\0\x04", 4), "Exception"}};
  for (const auto& [lastBytes, reason] : kEndings) {
    eachFrame = [] {};
    client.StartConnect(kHere, peer.Port(), Note("connected"));
    peer.Accept();
    Until([&] { return client.Connected(); });
    peer.Write(ScriptedPeer::Frame("last") + lastBytes);
    peer.Close();
    Until([&] { return !client.Connected(); });
    eachFrame = [this] { client.Update(); };
    UntilSeen(reason);
    EXPECT_THAT(TakeEvents(), ElementsAre("connected", "last", reason));
  }
  EXPECT_TRUE(app.Logged("recevie message throw exception. exception = bad frame length 67108865"));
}

TEST_F(Sessions, EachConnectionEndsWithOneEventForItsOwnClient) {
  RawBytesClient other;
  other.Evt_Disconnect.Add(Note("other"));
  other.Init(TCP, SessionSendMode::WaitFrame);
  ConnectToPeer();
  client.Disconnect();
  client.Disconnect();
  client.SendRawBytes({});
  peer.AwaitClose();
  RunFrames(5);
  EXPECT_THAT(TakeEvents(), ElementsAre("Active"));
  EXPECT_TRUE(app.Logged("session is not connected, send message canceled!"));

  using Kind = Host::Console::Kind;
  const struct {
    const char* host;
    int port;
    Kind kind;
    std::string line;
  } kFailures[] = {
      {kHere, Testing::Loopback::FreePort(), Kind::Warning, "Handle Connect throw exception. exception = "},
      {"", 1, Kind::Error, "connect throw exception. host = , port = 1, exception = cannot resolve"},
      {kHere, 70000, Kind::Error, "connect throw exception. host = 127.0.0.1, port = 70000, exception = "},
  };
  for (const auto& [host, port, kind, line] : kFailures) {
    app.ClearEntries();
    client.StartConnect(host, port);
    UntilSeen("failed");
    RunFrames(5);
    EXPECT_THAT(TakeEvents(), ElementsAre("failed"));
    EXPECT_THAT(app.Lines(kind), testing::Contains(testing::HasSubstr(line))) << line;
  }

  client.StartConnect(kHere, peer.Port());
  peer.Accept();
  client.Dispose();
  peer.AwaitClose();
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(Sessions, OnlyInitKeepsTheSendModeThatWasSet) {
  eachFrame = [] {};
  const auto sendsAtOnce = [&] {
    client.StartConnect(kHere, peer.Port());
    peer.Accept();
    Until([&] { return client.Connected(); });
    client.SendRawBytes(ToBytes("now"));
    return !peer.StaysSilent();
  };
  client.SetSendMode(SessionSendMode::NoDelay);
  EXPECT_FALSE(sendsAtOnce());
  EXPECT_EQ(client.SendMode(), SessionSendMode::WaitFrame);

  client.Init(TCP, SessionSendMode::WaitFrame);
  client.SetSendMode(SessionSendMode::NoDelay);
  EXPECT_TRUE(sendsAtOnce());
}

TEST_F(Sessions, DisposeDropsTheListenersOfUpdatesAndDisconnectsAlone) {
  int updates = 0;
  client.Evt_Update.Add([&] { ++updates; });
  client.Evt_ConnectSuccess.Add(Note("up"));
  ConnectToPeer();
  client.Dispose();
  EXPECT_FALSE(client.Inited());
  peer.AwaitClose();
  EXPECT_THAT(events, IsEmpty());

  const int updatesBefore = updates;
  client.StartConnect(kHere, peer.Port());
  peer.Accept();
  UntilSeen("up");
  peer.WriteFrame("after");
  UntilSeen("after");
  peer.Close();
  Until([&] { return !client.Connected(); });
  RunFrames(5);
  EXPECT_THAT(TakeEvents(), ElementsAre("up", "after"));
  EXPECT_EQ(updates, updatesBefore);
}

TEST_F(Sessions, ASessionConnectedAgainSaysSoInsteadOfCarryingNothing) {
  using namespace Session;
  using Tessaroc::Core::MessengerSystem::Messenger;
  TcpSession session;
  session.Init(std::make_shared<RawBytesProcessor>());
  Messenger::AddListener<uint64_t>(SessionEventDef::ConnectSuccess, [this](uint64_t) { events.push_back("up"); });
  Messenger::AddListener<uint64_t>(SessionEventDef::ConnectFailed, [this](uint64_t) { events.push_back("failed"); });
  Messenger::AddListener<uint64_t, SessionCloseReason>(
      SessionEventDef::Disconnect,
      [this](uint64_t, SessionCloseReason reason) { events.push_back(Tessaroc::EnumName(reason)); });
  eachFrame = [&] { session.Update(); };
  session.Connect(kHere, peer.Port());
  peer.Accept();
  UntilSeen("up");
  session.Connect(kHere, peer.Port());
  UntilSeen("failed");
  EXPECT_THAT(TakeEvents(), ElementsAre("up", "Active", "failed"));
  EXPECT_FALSE(session.IsConnected());
  EXPECT_TRUE(app.Logged("a closed connection cannot be used again"));
}

TEST_F(Sessions, KcpGoesOnWhenItsClockWraps) {
  const KcpPeer echo;
  client.Init(KCP, SessionSendMode::WaitFrame);
  const std::chrono::milliseconds wrap(int64_t{1} << 32);
  Host::Clock::Advance(wrap - std::chrono::minutes(5) - Host::Clock::Monotonic());
  Connect(echo.port);
  for (const std::string& payload : {Noise(100'000), Noise(10)}) {
    client.SendRawBytes(ToBytes(payload));
    UntilSeen(payload);
    Host::Clock::Advance(std::chrono::minutes(10));
  }
}

TEST_F(Sessions, KcpDropsAFrameThatMeetsAFullWindowSilently) {
  const KcpPeer echo;
  client.Init(KCP, SessionSendMode::WaitFrame);
  Connect(echo.port);
  const std::string large = Noise(100'000);
  client.SendRawBytes(ToBytes(large));
  client.SendRawBytes(ToBytes("dropped"));
  UntilSeen(large);
  client.SendRawBytes(ToBytes("later"));
  UntilSeen("later");
  EXPECT_EQ(events.size(), 2u);
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning), IsEmpty());
}

using namespace Tessaroc::Framework;
using Network::ETracerLevel;

struct NetworkModule : WireletTest {
  NetworkModule() {
    eachFrame = [] {
      FrameworkEntry::Update(0, 0);
      FrameworkEntry::LateUpdate();
    };
    const auto processor = std::make_shared<RawBytesProcessor>();
    processor->SetRecvResponseBytesCallback(
        [this](const RawPayload& payload) { events.emplace_back(AsText(*payload)); });
    network.SetMsgProcesser(processor);
    network.onConnectSuccess.Add(Note("tcp up"));
    network.onConnectFailed.Add(Note("tcp failed"));
    network.onDisconnect.Add([this](const std::string& reason) { events.push_back("tcp " + reason); });
    network.onKcpDisconnect.Add([this](const std::string& reason) { events.push_back("kcp " + reason); });
  }

  Network::NetworkManager& network = FrameworkEntry::GetModule<Network::NetworkManager>();
};

TEST_F(NetworkModule, CarriesBothKindsAndEndsThemAtShutdown) {
  ScriptedPeer first(*this), second(*this);
  const KcpPeer echo;
  network.SendMessage(ToBytes("early"));
  network.SendKcpMessage(ToBytes("over kcp"));
  network.StartTcpConnect(kHere, Testing::Loopback::FreePort());
  UntilSeen("tcp failed");
  network.StartTcpConnect(kHere, first.Port());
  first.Accept();
  EXPECT_EQ(first.ReadFrame(), "early");

  network.StartTcpConnect(kHere, second.Port());
  Until([&] { return events.size() == 3; });
  first.WriteFrame("from the replaced one");
  first.Close();
  UntilSeen("tcp Passive");
  UntilSeen("from the replaced one");
  network.StartKcpConnect(kHere, echo.port);
  UntilSeen("over kcp");

  events.clear();
  FrameworkEntry::ShutDown();
  EXPECT_THAT(events, ElementsAre("tcp Active", "kcp Active"));
  EXPECT_TRUE(app.Logged("]BeginConnect. host = 127.0.0.1, port = "));
}

TEST_F(NetworkModule, ReportsAConnectThatFailsInTheNextUpdateAndTracesWhy) {
  using testing::Contains;
  using testing::HasSubstr;
  network.onKcpConnectFailed.Add(Note("kcp failed"));
  network.StartTcpConnect("", 1);
  network.StartKcpConnect("", 2);
  EXPECT_THAT(events, IsEmpty());
  RunFrames(1);
  EXPECT_THAT(TakeEvents(), ElementsAre("tcp failed", "kcp failed"));
  network.StartTcpConnect(kHere, Testing::Loopback::FreePort());
  UntilSeen("tcp failed");
  RunFrames(1);

  const Texts errors = app.Lines(Host::Console::Kind::Error);
  for (const char* line : {"connect throw exception. host = , port = 1, exception = cannot resolve",
                           "connect throw exception. host = , port = 2, exception = cannot resolve"}) {
    EXPECT_THAT(errors, Contains(HasSubstr(line)));
  }
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning),
              Contains(HasSubstr("]HandleConnect throw exception. exception = ")));
  EXPECT_FALSE(network.Client()->IsConnect());
}

TEST_F(NetworkModule, WritesTheTraceOnceAFrameWithTheTimeOfRecording) {
  Network::Trace& trace = Network::Trace::Instance();
  const std::string time = Host::Clock::DateText(Host::Clock::Local(), "[%F %T]");
  trace.trace("t{0}", 1);
  trace.SetLevel(ETracerLevel::INFOR);
  trace.warn("below");
  std::jthread([&] { trace.infor("i{0}{1}", 2, true); }).join();
  network.OnErrorResponse(3, "late");
  Host::Clock::Advance(std::chrono::hours(1));
  network.LateUpdate();

  network.OutputTrace = false;
  trace.fatal("lost");
  network.LateUpdate();
  network.OutputTrace = true;
  network.LateUpdate();
  for (const auto& entry : app.Entries()) events.push_back(entry.text);
  EXPECT_THAT(events, ElementsAre("[DEBUG][Network] " + time + "t1", "[WARN][Network] " + time + "i2True",
                                  "[ERROR][Network] " + time + "recv ErrorResponse. code = 3, message = late"));
}

TEST_F(NetworkModule, TheTraceLevelDecidesWhatIsRecordedAndFatalIsAnError) {
  Network::Trace& trace = Network::Trace::Instance();
  const std::string time = Host::Clock::DateText(Host::Clock::Local(), "[%F %T]");
  trace.SetLevel(ETracerLevel::MAX);
  trace.fatal("none");
  trace.SetLevel(ETracerLevel::WARN);
  trace.trace("no");
  trace.warn("w");
  trace.fatal("f{0}{1}{2}", 1, 2, 3);
  network.LateUpdate();
  for (const auto& entry : app.Entries()) events.push_back(entry.text);
  EXPECT_THAT(events, ElementsAre("[WARN][Network] " + time + "w", "[ERROR][Network] " + time + "f123"));
}

}  // namespace
}  // namespace WireletHelper
