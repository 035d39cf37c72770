#include "core/messenger/messenger.h"
#include "fixtures.h"
#include "msg/gate.pb.h"
#include "support/loopback.h"
#include "wirelet/codec/type_length_value.h"
#include "wirelet/stream/wirelet_client.h"

namespace WireletHelper {
namespace {

using netutils::RawPacket;
using Tessaroc::Format;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kHere = "127.0.0.1";

msg::HandshakeResp GateReply(int code, std::string desc) {
  msg::HandshakeResp reply;
  reply.set_code(msg::GErrorCode{code});
  reply.set_desc(std::move(desc));
  return reply;
}

struct StreamClient : WireletTest {
  StreamClient() {
    eachFrame = [this] {
      if (client) client->Update();
    };
  }

  void Connect() {
    client->StartConnect(kHere, peer.Port(), Note("connected"));
    peer.Accept();
    UntilSeen("connected");
    events.clear();
  }

  void StartGate(int port, const TextMap& metadata = {}) {
    const auto refused = [this](ErrorCode_Connect code, const HandShakeRespMeta& meta, const std::string& desc) {
      events.push_back(Format("{0} {1}", static_cast<int>(code), desc));
      refusal = meta;
    };
    client->StartConnectGate(kHere, port, "1.2.3", "store", "7", Note("accepted"), refused, metadata);
  }

  /// Returns the handshake.
  RawPacket ConnectGate(const TextMap& metadata = {}) {
    StartGate(peer.Port(), metadata);
    peer.Accept();
    return peer.ReadPacket();
  }

  void Send(int code, TextMap metadata = {}, std::string payload = {}) {
    client->SendMessage(Checkup(code, std::move(payload)), Note(Format("reply {0}", code)), std::move(metadata));
  }

  ScriptedPeer peer{*this};
  std::unique_ptr<WireletClient> client = std::make_unique<WireletClient>();
  HandShakeRespMeta refusal;
};

TEST_F(StreamClient, BothFormsPassEveryLayerToThePythonServerAndBack) {
  const std::string key = Noise(32), keyFile = app.PersistentFolder() + "/key";
  Testing::WriteFile(keyFile, key);
  const GameServer server({"--key-file", keyFile});
  const auto request = Checkup(7, std::string(3000, 'a') + Noise(500));
  for (int variant = 0; variant < 12; ++variant) {
    const int encrypted = variant / 2 % 2, compression = variant / 4;
    client->SetProtoPacketType(ProtoPacketType{variant % 2});
    encrypted ? codec.TurnOnAes(Tessaroc::ToBytes(key)) : codec.TurnOffAes();
    codec.TurnOnCompress(CompressType{compression});
    StartGate(server.Port("tcp"));
    UntilSeen("accepted");
    client->SendMessageHandleMetadata(request, [&](const Message& reply, const std::optional<TextMap>& metadata) {
      EXPECT_EQ(reply.SerializeAsString(), request.SerializeAsString());
      events.push_back(metadata.value().At("flags"));
    });
    Until([&] { return events.size() == 2; });
    EXPECT_THAT(TakeEvents(), ElementsAre("accepted", Format("{0} {1}", encrypted, compression)));
  }
  EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST_F(StreamClient, TheHandshakeGoesFirstAndAloneAndKeepsItsCookie) {
  client->Init(true, 10);
  Connect();
  Send(1);
  client->Disconnect();
  client->SetVmsMetadata("1.2.3", "store");
  const RawPacket first = ConnectGate({{"zone", "3"}});
  ASSERT_EQ(first.rawany_size(), 1);
  EXPECT_EQ(first.rawany(0).uri(), "msg.Handshake");
  EXPECT_EQ(MetadataOf(first),
            (Texts{"x-gate-client-ver", "1.2.3", "x-gate-channel", "store", "x-gate-entry-version", "7", "zone", "3",
                   "AppVersion", "1.2.3", "Channel", "store", "PkgName", "com.tessaroc.test"}));
  Send(2);
  EXPECT_TRUE(app.Logged("handshake is not completed, send message canceled!"));
  peer.Write(Answer(first, GateReply(0, "sticky")));
  UntilSeen("accepted");
  EXPECT_TRUE(client->GateConnected());
  EXPECT_TRUE(peer.StaysSilent());

  EXPECT_THAT(MetadataOf(ConnectGate()), testing::IsSupersetOf({"x-gate-stickiness-cookie", "sticky"}));
  EXPECT_THROW(StartGate(peer.Port(), {{"x-gate-stickiness-cookie", "mine"}}), Tessaroc::ArgumentError);
  client->Dispose();
  EXPECT_THAT(MetadataOf(ConnectGate()), Not(testing::Contains("sticky")));
}

TEST_F(StreamClient, APreparedHandshakeGoesOutInPlaceOfTheEmptyOne) {
  auto prepared = std::make_shared<msg::Handshake>();
  prepared->set_cmd(msg::GRECONN);
  prepared->add_meta()->set_key("a");
  client->StartConnectGate(kHere, peer.Port(), "1", "c", "e", {}, {}, {}, {}, prepared);
  peer.Accept();
  EXPECT_EQ(peer.ReadPacket().rawany(0).raw(), prepared->SerializeAsString());
  const RawPacket again = ConnectGate();
  EXPECT_EQ(again.rawany(0).uri(), "msg.Handshake");
  EXPECT_EQ(again.rawany(0).raw(), "") << "a later handshake without one is empty";
}

TEST_F(StreamClient, ARefusalIsHeardAlthoughTheGateClosesAtOnce) {
  const Texts details{"maintenance_url_pattern", "m", "version", "v", "url_store", "s", "title_desc", "t"};
  const struct {
    int code;
    const char* desc;
    int reported;
    HandShakeRespMeta meta;
  } kCases[] = {
      {503, "NotFoundService", 601},
      {503, "NoneAvailable", 602},
      {503, "NoHashKey", 603},
      {503, "NoLoadbalancerBuilder", 604},
      {503, "Forbidden", 605},
      {503, "Maintenance", 606, {.url_maintenance = "m"}},
      {503, "ForceUpdate", 607, {.version = "v", .url_store = "s", .title_desc = "t"}},
      {503, "EntranceUpdated", 608, {.version = "v"}},
      {503, "maintenance", 503},
      {1, "a", 1},
      {401, "b", 401},
      {403, "c", 403},
      {404, "d", 404},
      {402, "Maintenance", 500},
  };
  client->Evt_Disconnect.Add(Note("closed"));
  for (const auto& [code, desc, reported, meta] : kCases) {
    peer.Write(Answer(ConnectGate(), GateReply(code, desc), details));
    peer.Close();
    while (client->Connected()) std::this_thread::yield();
    UntilSeen("closed");
    EXPECT_THAT(TakeEvents(), ElementsAre(Format("{0} {1}", reported, desc), "closed"));
    EXPECT_TRUE(refusal == meta) << desc;
  }
  EXPECT_TRUE(app.Logged("Handshake with gate failed. Code:GserviceUnavailable, Desc:Forbidden"));
  EXPECT_TRUE(app.Logged("Connect gate failed. Code:Gunauthorized, Desc:b"));
  EXPECT_TRUE(app.Logged("Connect gate failed. Code:402, Desc:Maintenance"));

  peer.Write(Answer(ConnectGate(), ErrorReply(1)));
  UntilSeen("500 ");
  StartGate(Testing::Loopback::FreePort());
  UntilSeen("1024 ");
}

TEST_F(StreamClient, ASilentGateFailsTheHandshakeOnceAndNamesItself) {
  const RawPacket handshake = ConnectGate();
  app.Step(14.5);
  RunFrames(5);
  EXPECT_THAT(events, IsEmpty());
  app.Step(0.5);
  RunFrames(1);
  const std::string desc = Format("the gate 127.0.0.1:{0} did not answer the handshake within 15 s", peer.Port());
  EXPECT_THAT(TakeEvents(), ElementsAre("1024 " + desc));
  EXPECT_TRUE(app.Logged(desc));

  peer.Write(Answer(handshake, GateReply(0, "")));
  app.Step(100);
  RunFrames(10);
  EXPECT_THAT(events, IsEmpty()) << "a late answer is not heard";
  EXPECT_FALSE(client->HandShakeComplete());
  EXPECT_TRUE(client->Connected()) << "the game decides what follows";
}

TEST_F(StreamClient, AVersionThatCannotBeCheckedYetLosesNoReply) {
  client->EnableCheckMetadataVersion = true;
  Connect();
  Send(1);
  peer.Write(Answer(peer.ReadPacket(), Checkup(1), {"resversion", "5"}));
  UntilSeen("reply 1");
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("check metadata version throw exception")));
}

TEST_F(StreamClient, BrokenGzipIsNoAcceptedHandshake) {
  client->Evt_RecvPackFinish.Add(Note("finish"));
  RawPacket reply = Answer(ConnectGate(), GateReply(0, ""), {"__compress", "1"});
  reply.mutable_rawany(0)->set_raw("\x01junk");
  peer.Write(reply);
  UntilSeen("finish");
  EXPECT_FALSE(client->HandShakeComplete());
}

TEST_F(StreamClient, BatchesStopAtTheLimitAtMetadataAndAtTheBlockSize) {
  client->Init(true, 3);
  Connect();
  for (int code = 1; code <= 6; ++code) Send(code, code == 2 ? TextMap{{"own", "1"}} : TextMap());
  for (const int count : {1, 1, 3, 1}) EXPECT_EQ(peer.ReadPacket().rawany_size(), count);

  client->SetProtoPacketType(ProtoPacketType::TypeLengthValue);
  for (const size_t size : {30'000, 30'000, 30'000, 70'000, 10}) Send(1, {}, Noise(size));
  for (const size_t count : {2, 1, 1}) {
    EXPECT_EQ(TypeLengthValuePacket::ReadFrom(Tessaroc::AsBytes(peer.ReadFrame())).MessageList.size(), count);
  }
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("message overflow")));

  client->SetProtoPacketType(ProtoPacketType::RawPacket);
  client->Init(true, 0);
  Send(1);
  EXPECT_EQ(peer.ReadPacket().rawany_size(), 1);

  client->Init(true, 3);
  client->Dispose();
  Connect();
  for (int code : {1, 2}) Send(code);
  for (int packet = 0; packet < 2; ++packet) {
    EXPECT_EQ(peer.ReadPacket().rawany_size(), 1) << "a disposed client connects without batches";
  }
}

TEST_F(StreamClient, DispatchesInOrderAndSurvivesBadBodies) {
  client->Init(true, 10);
  Connect();
  codec.TurnOnAes(Bytes(32));
  codec.TurnOnCompress(CompressType::Snappy);
  client->RegisterMessageHandler("netutils.CmdCheckup", Note("push"));
  client->Evt_RecvMsg.Add(
      [&](int32_t, auto&, auto&, ByteView data) { events.push_back(Format("{0} bytes", data.size())); });
  client->Evt_RecvPackFinish.Add(Note("finish"));
  for (int code = 1; code <= 5; ++code) Send(code);

  const RawPacket request = peer.ReadPacket();
  RawPacket reply = request;
  reply.mutable_rawany(0)->mutable_raw()->pop_back();
  reply.mutable_rawany(1)->set_raw(std::string("\0\2\xFF\xFF\xFF", 5));
  reply.mutable_rawany(2)->set_uri("unknown.Type");
  reply.mutable_rawany()->RemoveLast();
  peer.WriteFrame("<html>");
  peer.Write(reply);
  UntilSeen("finish");
  EXPECT_THAT(TakeEvents(), ElementsAre("32 bytes", "5 bytes", "2 bytes", "push", "reply 4", "2 bytes", "finish"));
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("Session:1 Exception throw :"), HasSubstr("parse message catch"),
                                        HasSubstr("parse message catch")));

  peer.Write(request);
  UntilSeen("finish");
  EXPECT_THAT(events, Not(testing::Contains(HasSubstr("reply")))) << "a finished packet has no handlers left";
}

TEST_F(StreamClient, TheProcessorHandsPacketsOnlyToALivingClient) {
  RawPacket packet;
  packet.set_sequenceid(9);
  netutils::RawAny& entry = *packet.add_rawany();
  entry.set_uri("netutils.CmdCheckup");
  entry.set_raw(Checkup(1).SerializeAsString());
  const std::string frame = packet.SerializeAsString();
  client->RegisterMessageHandler("netutils.CmdCheckup", Note("push"));
  client->Evt_RecvPackFinish.Add([&](int32_t id) { events.push_back(Format("finish {0}", id)); });

  WireletMsgProcessor processor;
  processor.DispatchMsg(Tessaroc::ToBytes(frame));
  processor.SetWireletClient(client.get());
  processor.DispatchMsg(Tessaroc::ToBytes(frame));
  client.reset();
  processor.DispatchMsg(Tessaroc::ToBytes(frame));
  EXPECT_THAT(events, ElementsAre("push", "finish 9"));
}

TEST_F(StreamClient, ACommonErrorNamesItsRequestAndMayAnnounceMaintenance) {
  Tessaroc::Core::MessengerSystem::Messenger::AddListener<std::string>(ResVersionEventDef::VMSWendrilMaintenance,
                                                                       Note("maintenance"));
  client->EnableCheckWendrilIdInErrorResponse = true;
  Connect();
  Send(1);
  peer.Write(Answer(peer.ReadPacket(), ErrorReply(15, "id", true), {"stray"}));
  Send(2);
  peer.Write(Answer(peer.ReadPacket(), ErrorReply(15, "id")));
  UntilSeen("maintenance");
  EXPECT_THAT(events, ElementsAre("reply 1", "reply 2", "maintenance"));
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning),
              ElementsAre(HasSubstr("not in pair. the count is 1"),
                          HasSubstr("errorCode=15, errorMsg=no, errorReq=netutils.CmdCheckup")));
  EXPECT_TRUE(app.Logged(R"([TCP][Session:1][Send sequenceId=2] name:netutils.CmdCheckup, body:{"code":2})"));
}

struct Resend : StreamClient {
  Resend() { client->Evt_RetryCancel.Add(Note("cancel")); }

  void Wait(double seconds) {
    app.Step(seconds);
    eachFrame();
  }
};

TEST_F(Resend, KeepsTheSequenceIdWaitsForTheGateAndCancelsAtTheLimit) {
  client->EnableRetrySend([&] { StartGate(peer.Port()); }, {}, 1, 1000);
  client->SetProtoLogFilter([](const std::string& name) { return name == "netutils.CmdCheckup"; });
  peer.Write(Answer(ConnectGate(), GateReply(0, "")));
  UntilSeen("accepted");
  Send(1, {{"own", "1"}}, "secret");
  Send(2);
  const std::string first = peer.ReadFrame();
  Wait(900);
  EXPECT_EQ(client->SessionId(), 1u);

  Wait(100);
  peer.Accept();
  const RawPacket handshake = peer.ReadPacket();
  Wait(10);
  EXPECT_TRUE(peer.StaysSilent());
  peer.Write(Answer(handshake, GateReply(0, "")));
  EXPECT_EQ(peer.ReadFrame(), first);
  EXPECT_TRUE(peer.StaysSilent()) << "the other packet is dropped";

  Wait(1000);
  Wait(1000);
  EXPECT_THAT(events, ElementsAre("accepted", "accepted", "cancel"));
  EXPECT_TRUE(app.Logged("重试次数达到上限:1次"));
  const int32_t id = PacketOf(first).sequenceid();
  EXPECT_FALSE(app.Logged(Format("[Send sequenceId={0}]", id))) << "the filter holds back the ordinary traffic lines";
  EXPECT_TRUE(app.Logged(Format("[TCP][ReSend sequenceId={0}] name:netutils.CmdCheckup", id)));
  EXPECT_TRUE(app.Logged(R"(放弃重发的消息:name:netutils.CmdCheckup, body:{"code":1)"));
  peer.Write(Echo(PacketOf(first)));
  UntilSeen("reply 1");
}

TEST_F(Resend, TheFilterDropsOnePacketAndDisposeEndsTheWait) {
  client->EnableRetrySend([&] { client->Disconnect(); }, [](const auto& protos) { return !protos[0].Metadata.empty(); },
                          3, 1000);
  Connect();
  Send(1, {{"drop", "me"}});
  Send(2);
  Wait(0);
  Wait(1000);
  EXPECT_TRUE(client->Connected());
  Wait(0);
  EXPECT_FALSE(client->Connected());
  Wait(1);
  EXPECT_TRUE(app.Logged("等待重连..."));

  client->Dispose();
  Connect();
  Wait(1);
  EXPECT_TRUE(peer.StaysSilent());
}

TEST_F(Resend, WithoutAnIntervalNothingTimesOut) {
  client->EnableRetrySend(Note("reconnect"), {}, 0, 0);
  Connect();
  Send(1);
  Wait(0);
  Wait(1e6);
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(Resend, AnExpiryAfterDisposeStillTakesItsCourse) {
  client->EnableRetrySend([] {}, {}, 0, 1);
  Connect();
  Send(1);
  Wait(0);
  client->Dispose();
  Wait(1);
  EXPECT_THAT(events, ElementsAre("cancel"));
}

TEST_F(Resend, AnyCallbackMayDisposeDestroyOrReconnect) {
  const std::function<void()> kActs[] = {[&] { client->Dispose(); }, [&] { client.reset(); },
                                         [&] { client->StartConnect(kHere, 1); }};
  const Texts kPlaces{"connect", "handshake",  "push",   "reply", "message", "finish",
                      "update",  "disconnect", "filter", "retry", "cancel"};
  const GameServer server;
  for (const auto& act : kActs) {
    for (const std::string& place : kPlaces) {
      bool acted = false;
      const auto at = [&](std::string here) {
        return [&, here](auto&&...) {
          if (here == place && !std::exchange(acted, true)) act();
          return false;
        };
      };
      client = std::make_unique<WireletClient>();
      client->Init(true, 5);
      client->RegisterMessageHandler("netutils.CmdCheckup", at("push"));
      client->Evt_RecvMsg.Add(at("message"));
      client->Evt_RecvPackFinish.Add(at("finish"));
      client->Evt_Update.Add(at("update"));
      client->Evt_Disconnect.Add(at("disconnect"));
      client->Evt_RetryCancel.Add(at("cancel"));
      if (place == "handshake") {
        client->StartConnectGate(kHere, server.Port("tcp"), "1", "c", "e", at("handshake"), {});
      } else {
        client->StartConnect(kHere, server.Port("tcp"), [&] { at("connect")(), events.push_back("up"); });
        Until([&] { return acted || !TakeEvents().empty(); });
      }
      if (!acted && place != "handshake") {
        const bool expires = place == "filter" || place == "retry" || place == "cancel";
        if (expires) client->EnableRetrySend(at("retry"), at("filter"), place != "cancel", 1e-9);
        if (expires) client->SetProtoPacketType(ProtoPacketType::TypeLengthValue);
        // A packet that is too large never leaves, so it is sure to expire.
        for (int code : {1, 2}) client->SendMessage(Checkup(code, Noise(expires ? 70'000 : 1)), at("reply"));
        if (place == "disconnect") client->Disconnect();
      }
      Until([&] { return acted; });
      RunFrames(3);
      events.clear();
    }
  }
  EXPECT_THAT(app.Lines(Host::Console::Kind::Exception), IsEmpty());
}

}  // namespace
}  // namespace WireletHelper
