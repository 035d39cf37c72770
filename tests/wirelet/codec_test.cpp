/*
 * Checks the way of a message into a packet and back. The codec serializes a message, puts a
 * compression layer and then an encryption layer around the body, and packs it in one of two
 * forms, a protobuf RawPacket or a binary type-length-value packet; the receiving side undoes
 * this. The tests pin exact bytes, size limits and the handling of damaged input, so a change in
 * the wire format shows up here. The layers are settings of the fixture's codec that stay on until
 * changed, so the order of calls within a test matters.
 */
#include <google/protobuf/duration.pb.h>

#include <random>

#include "base/crypto.h"
#include "core/messenger/messenger.h"
#include "fixtures.h"
#include "msg/entry_point.pb.h"
#include "msg/gate.pb.h"
#include "msg/vms.pb.h"
#include "wirelet/codec/body_codecs.h"
#include "wirelet/codec/packet_builder.h"
#include "wirelet/codec/received_packet.h"

namespace WireletHelper {
namespace {

using Tessaroc::FormatError;
using Tessaroc::Core::MessengerSystem::Messenger;
using Tessaroc::Crypto::CryptoError;
using Codec = WireletTest;

// Serializes to the two bytes 08 05, the tag of field 1 and the value 5, which the tests below
// look for inside the layers.
netutils::Ping PingOf5() {
  netutils::Ping ping;
  ping.set_timestamp(5);
  return ping;
}

// Fills an entry directly, without the codec's layers or registry, so that a test can use empty or
// overlong parts.
RawProto Entry(std::string uri, std::string passthrough, Bytes body) {
  RawProto proto;
  proto.MsgUri = std::move(uri);
  proto.Passthrough = std::move(passthrough);
  proto.RawData = std::move(body);
  return proto;
}

TEST_F(Codec, SchemasMatchTheBytesThatServersSend) {
  const struct {
    const char* uri;
    const char* bytes;
    const char* json;
  } kVectors[] = {
      {"netutils.RawPacket", "08 01 10 01", R"({"Version":1,"SequenceID":1})"},
      {"netutils.RawPacket", "9A 01 0A 5F 5F 63 6F 6D 70 72 65 73 73 9A 01 01 31",
       R"({"metadata":["__compress","1"]})"},
      {"netutils.RawPacket", "A2 01 16 0A 0D 6E 65 74 75 74 69 6C 73 2E 50 69 6E 67 12 02 08 05 1A 01 78",
       R"({"rawAny":[{"uri":"netutils.Ping","raw":"CAU=","passThrough":"x"}]})"},
      {"netutils.RawPacket", "F0 01 01 82 02 01 61", R"({"ReservedInt1":1,"ReservedStr1":"a"})"},
      {"netutils.RawPacket", "10 FF FF FF FF FF FF FF FF FF 01", R"({"SequenceID":-1})"},
      {"netutils.ErrorResponse", "08 0E 1A 03 61 62 63 20 01", R"({"code":14,"data":"YWJj","LogicException":true})"},
      {"netutils.NormalAck", "", "{}"},
      {"netutils.Empty", "78 01", "{}"},
      {"msg.Handshake", "08 01 10 01 1A 06 0A 01 61 12 01 62",
       R"({"Cmd":"GRECONN","Src":"GGATE","Meta":[{"key":"a","value":"b"}]})"},
      {"msg.HandshakeResp", "08 DD 04", R"({"Code":605})"},
      {"msg.GetResourceVersionRequest", "2A 03 61 62 63", R"({"WendrilId":"abc"})"},
      {"msg.EntryPointRequest", "30 01", R"({"From":"OSS"})"},
  };
  for (const auto& [uri, bytes, json] : kVectors) {
    const auto message = codec.GetParser(uri).value().ParseFrom(Hex(bytes));
    EXPECT_EQ(MessageText(*message), json);
    // Writing the message again also covers what the JSON does not show: the bytes 78 01 are a
    // field unknown to netutils.Empty, print as {} and still have to come back.
    EXPECT_EQ(Serialize(*message), Hex(bytes)) << json;
  }
}

TEST_F(Codec, RegistryFollowsModulesAndTheSkipList) {
  const std::string name = "google.protobuf.Duration";
  EXPECT_FALSE(codec.GetParser(name)) << "linked in, but of no module";
  MessageSchemas::Register<google::protobuf::Duration>("Game");
  // A name that is already registered keeps its parser, so this call changes nothing, while the
  // new name "alias" is taken.
  codec.AddParser("netutils.Ping", MessageParser(netutils::Empty::default_instance()));
  codec.AddParser("alias", MessageParser(netutils::Empty::default_instance()));
  EXPECT_EQ(codec.GetParser("netutils.Ping")->FullName(), "netutils.Ping");
  EXPECT_TRUE(codec.GetParser("alias"));

  // Init builds the registry anew from the modules: Duration, now registered under "Game",
  // appears, and the alias added by hand is gone.
  codec.Init();
  EXPECT_TRUE(codec.GetParser(name));
  EXPECT_FALSE(codec.GetParser("alias"));
  codec.AddFilterAssemblyName("Game");
  codec.Init();
  EXPECT_FALSE(codec.GetParser(name));
  EXPECT_TRUE(codec.GetParser("msg.ResourceVersionInfo"));
}

TEST_F(Codec, PassthroughsHoldTheTimeAndACountThatWrapsToTwo) {
  using namespace std::chrono;
  // Moves the clock forward to 07:11:09 of the next day, which makes the expected text exact at
  // whatever time the test runs. The target lies after the next midnight, so the step is never
  // negative.
  const auto day = floor<days>(Host::Clock::Utc()) + days(1);
  Host::Clock::Advance(day + 7h + 11min + 9s - Host::Clock::Utc());
  const std::string time = std::to_string(day.time_since_epoch().count()) + ".07:11:09";
  EXPECT_EQ(codec.NextPassthrough(), time + "_1");
  // Request ids and passthroughs share one counter: this call uses up 2, so the next passthrough
  // ends in _3. The fraction has seven digits, in units of 100 ns, and is left out when it is
  // zero.
  codec.NextRequestId();
  Host::Clock::Advance(1200us);
  EXPECT_EQ(codec.NextPassthrough(), time + ".0012000_3");

  int32_t counter = INT32_MAX;
  EXPECT_EQ(NextId(counter), 2);
}

TEST_F(Codec, LayersPutTheirFlagsInFront) {
  const Bytes key(32, 7);
  const auto body = [&] { return codec.GetRawProto(PingOf5(), {}, "other").RawData; };
  const auto exempt = [](const std::string& name) { return name == "netutils.Ping"; };
  EXPECT_EQ(body(), Hex("08 05"));
  codec.TurnOnCompress(CompressType::Snappy);
  // 02 is the flag for Snappy. The rest is the Snappy block: the length 2, the tag 04 for a
  // literal of two bytes, and 08 05.
  EXPECT_EQ(body(), Hex("02 02 04 08 05"));
  codec.TurnOnCompress(CompressType::Gzip, exempt);
  EXPECT_EQ(body(), Hex("00 08 05"));
  codec.TurnOnAes(key, exempt);
  // An exempt message still gets a flag of 00 from each layer, because the receiver strips one
  // flag per layer. The encryption flag is the outer one.
  EXPECT_EQ(body(), Hex("00 00 08 05"));

  // A missing key is logged and the earlier key stays in use, but the exemption is gone, so the
  // ping is encrypted from here on.
  codec.TurnOnAes(std::nullopt);
  EXPECT_TRUE(app.Logged("the aes key can't be null."));
  const Bytes encrypted = body();
  // One flag, a vector of 16 bytes and one padded AES block that holds 00 08 05.
  EXPECT_EQ(encrypted.size(), 33u);
  EXPECT_NE(encrypted, body()) << "a fresh vector each time";
  EXPECT_EQ(codec.GetDecryptBytes(encrypted), Hex("00 08 05"));
  // An empty body stays empty and gets no flags, even with both layers on.
  EXPECT_THAT(codec.GetRawProto(netutils::Empty()).RawData, IsEmpty());
  EXPECT_EQ(codec.GetRawProto(PingOf5(), {{"a", "1"}, {"b", "2"}}).ProtoLog(),
            R"(name:netutils.Ping, body:{"timestamp":"5"}, metadata content:{meta count is 2, [a:1], [b:2]})");

  // A key of the wrong length is accepted here and fails only when a body is encrypted or
  // decrypted.
  codec.TurnOnAes(Bytes(16, 7));
  EXPECT_THROW(body(), CryptoError);
  EXPECT_THROW(codec.GetDecryptBytes(encrypted), CryptoError);
}

TEST_F(Codec, StrippingPassesOnUnknownFlagsAndRefusesBadData) {
  // An unknown flag is not stripped, so the compression layer meets the same 07 again and both
  // layers log it.
  EXPECT_EQ(codec.GetProtoData(Hex("07 08 05"), true, true), Hex("07 08 05"));
  EXPECT_TRUE(app.Logged("加密标志位的值为未定义值:7") && app.Logged("压缩标志位的值为未定义值:7"));
  // The encryption layer strips the only byte, and the compression layer has to cope with no flag
  // at all.
  EXPECT_EQ(codec.GetProtoData(Hex("00"), true, true), Bytes());
  // Data shorter than the 16 bytes of a vector comes back unchanged.
  EXPECT_EQ(AesUtil::Decrypt(Bytes(15), Bytes(32)), Bytes(15));

  const Bytes large(300'000, 'a');
  Bytes zipped = GZipUtil::Compress(large).value();
  EXPECT_EQ(GZipUtil::Decompress(zipped), large);
  // The last byte belongs to the gzip trailer, so all the content is there and the stream still
  // counts as incomplete.
  zipped.pop_back();
  EXPECT_EQ(GZipUtil::Decompress(zipped), std::nullopt);
  EXPECT_THROW(SnappyUtil::Decompress(Hex("FF FF FF FF 0F 00 61")), FormatError) << "announces 4 GiB";

  // 12 MiB of valid data for 2^28 + 65 bytes: one literal, then copies of 64 bytes each.
  Bytes bomb = Hex("C1 80 80 80 01 00 61");
  // The bound is inclusive: 2^22 + 1 copies of 64 bytes plus the literal of one byte make exactly
  // the announced 2^28 + 65. The data is thus refused for its size and not for a wrong length.
  for (int i = 0; i <= 1 << 22; ++i) bomb.insert(bomb.end(), {0xFE, 0x01, 0x00});
  EXPECT_THROW(SnappyUtil::Decompress(bomb), FormatError);
}

TEST_F(Codec, MarkersFollowTheSettingsWhenThePacketIsBuilt) {
  const ProtoRequest kept{
      .SequenceID = 41,
      .Protos = {codec.GetRawProto(PingOf5(), {{"a", "1"}}), codec.GetRawProto(PingOf5(), {{"b", "2"}})}};
  codec.TurnOnAes(Bytes(32));
  codec.TurnOnCompress(CompressType::Gzip);
  const Bytes whole = codec.GetSendBytesFromProto(PingOf5(), {{"a", "1"}}).value();
  EXPECT_THAT(MetadataOf(PacketOf(std::string(Tessaroc::AsText(whole)))),
              ElementsAre("__encrypt", "1", "__compress", "1", "a", "1"));

  // The kept entries are packed as they are, so raw is still 08 05 without flags, while the
  // markers come from the current settings and follow the metadata of both entries. In a newly
  // sent packet the markers come first.
  const netutils::RawPacket again = codec.RecoveryRawPacket(kept);
  EXPECT_THAT(MetadataOf(again), ElementsAre("a", "1", "b", "2", "__encrypt", "1", "__compress", "1"));
  EXPECT_EQ(again.sequenceid(), 41);
  EXPECT_EQ(again.rawany(1).raw(), "\x08\x05");

  const TypeLengthValuePacket other = TypeLengthValueUtils::RecoveryTypeLengthValuePacket(kept);
  EXPECT_EQ(other.Mask, 0xE8);
  EXPECT_EQ(other.Sequence, 41u);
  // Rebuilding keeps the sequence 41 and takes no number from the shared counter, which still
  // gives 1.
  EXPECT_EQ(TypeLengthValueUtils::Instance().GetSequenceId(), 1u);
}

TEST_F(Codec, WrittenPacketsAreByteForByteWhatTheLibraryWrites) {
  codec.TurnOnCompress(CompressType::Snappy);
  const RawProto large = codec.GetRawProto(Checkup(1, Noise(300)), {{"k", ""}}, "other");
  // The ids cover different varint lengths: one byte for 1, two for 300, five for INT32_MAX and
  // ten for -5, which is extended to 64 bits.
  for (const int32_t id : {-5, 0, 1, 300, INT32_MAX}) {
    const ProtoRequest kept{.SequenceID = id,
                            .Protos = {Entry("", "", {}), large, codec.GetRawProto(netutils::Empty(), {{"", "v"}})}};
    const std::optional<Bytes> written = PacketBuilder(ProtoPacketType::RawPacket, kept).Write();
    // Fields in the order of their numbers: the metadata before the messages.
    EXPECT_EQ(Tessaroc::AsText(written.value()), codec.RecoveryRawPacket(kept).SerializeAsString()) << id;
  }
  const std::string fresh(Tessaroc::AsText(codec.GetSendBytesFromProto(PingOf5(), {{"a", "1"}}).value()));
  EXPECT_EQ(fresh, PacketOf(fresh).SerializeAsString());
}

TEST_F(Codec, TypeLengthValuePacketsHaveTheirLayoutAndLimits) {
  TypeLengthValuePacket packet = TypeLengthValueUtils::Instance().GenTypeLengthValuePacket();
  packet.SetMetaData("a", "1");
  packet.AddProto(Entry("netutils.Ping", "x", Hex("08 05")));
  // Old content shows that WriteTo replaces what the buffer holds and does not append.
  Bytes stream = {1, 2, 3};
  ASSERT_TRUE(packet.WriteTo(stream));
  // After the header of eight bytes, 06 00 is the size of the metadata: two-byte lengths in front
  // of "a" and "1". 14 00 is the size of the message, 20 bytes: one-byte lengths for the uri and
  // the passthrough, a two-byte length for the body, and their contents.
  EXPECT_EQ(stream, Hex("CC 01 20 00 01 00 00 00 06 00 01 00 61 01 00 31 14 00 0D 6E 65 74 75 74 69 6C 73 2E 50 69 6E "
                        "67 01 78 02 00 08 05"));
  Bytes again;
  EXPECT_TRUE(TypeLengthValuePacket::ReadFrom(stream).WriteTo(again));
  EXPECT_EQ(again, stream);
  // The cut at 16 bytes leaves the header and the metadata whole but no message, and is refused as
  // well.
  for (size_t size = 0; size < stream.size(); ++size) {
    EXPECT_THROW(TypeLengthValuePacket::ReadFrom(ByteView(stream).first(size)), FormatError) << size;
  }
  EXPECT_THROW(TypeLengthValuePacket::ReadFrom(Hex("CC 01 20 00 01 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00")),
               FormatError);
  EXPECT_THROW(TypeLengthValuePacket::ReadFrom(Hex("CC 01 20 00 01 00 00 00 02 00 01 00 61 01 00 31 00 00")),
               FormatError)
      << "a pair that runs past its block";

  const auto fits = [&](size_t uri, size_t passthrough, size_t body, size_t value) {
    return TypeLengthValuePacket{
        .Metadatas = {{"", std::string(value, 'v')}},
        .MessageList = {Entry(std::string(uri, 'u'), std::string(passthrough, 'p'), Bytes(body))}}
        .WriteTo(stream);
  };
  // The uri and the passthrough have one-byte lengths, hence 255. A block may have 65535 bytes,
  // and four of them go to lengths, both for a message (1 + 1 + 2) and for a pair (2 + 2), which
  // leaves 65531.
  EXPECT_TRUE(fits(255, 255, 0, 65531) && fits(0, 0, 65531, 0));
  // Each call has to return false for the next one to run, so four errors are logged. The metadata
  // case stays last because the stream size checked below is what it leaves behind.
  EXPECT_FALSE(fits(256, 0, 0, 0) || fits(0, 256, 0, 0) || fits(0, 0, 65532, 0) || fits(0, 0, 0, 65532));
  EXPECT_EQ(app.Errors().size(), 4u);
  EXPECT_TRUE(app.Logged("TypeLengthValuePacket write error: proto uri overflow, uri=" + std::string(256, 'u')));
  EXPECT_TRUE(app.Logged("TypeLengthValuePacket write error: metadata overflow, size=65536"));
  EXPECT_EQ(stream.size(), 8u) << "the header, and nothing after the metadata that does not fit";

  // Either bit alone marks a packet as compressed.
  for (const uint16_t mask : {0x40, 0x80}) {
    EXPECT_TRUE(TypeLengthValueUtils::CheckPacketCompress(TypeLengthValuePacket{.Mask = mask})) << mask;
  }
}

TEST_F(Codec, DamagedPacketsOnlyEverFailToParse) {
  const google::protobuf::LogSilencer quiet;
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::minstd_rand random(5);
  const MessageParser parser = codec.GetParser("netutils.CmdCheckup").value();
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    // The remainders by 2, 3 and 5 combine both packet forms, the three compression types and
    // encryption on or off within 30 rounds.
    const ProtoPacketType form{round % 2};
    codec.TurnOnCompress(CompressType{round % 3});
    round % 5 == 0 ? codec.TurnOnAes(Bytes(32, 1)) : codec.TurnOffAes();
    Bytes data = codec.GetSendBytesFromProto(Checkup(round, std::string(90, 'a')), {{"k", "v"}}, form).value();
    for (int flips = 1 + random() % 3; flips > 0; --flips) data[random() % data.size()] = random();
    // Damage has to end in an empty result, as an exception that gets out of TryParse fails the
    // test.
    if (const auto packet = ReceivedPacket::TryParse(data, form, nullptr)) {
      for (const auto& entry : packet->entries)
        parsed += ReceivedMessage(*packet, entry).TryParse(parser, nullptr) != nullptr;
    }
  }
  // Both outcomes have to occur often, or the loop would pass with a parser that refuses
  // everything or accepts everything.
  EXPECT_THAT(parsed, testing::AllOf(testing::Gt(100), testing::Lt(2900)));
}

TEST_F(Codec, ErrorRepliesAnnounceANewConfigurationId) {
  for (const int id : {ResVersionEventDef::VMSWendrilMaintenance, ResVersionEventDef::VMSWendrilForceUpdate}) {
    Messenger::AddListener<std::string>(id,
                                        [this, id](std::string text) { events.push_back(std::to_string(id) + text); });
  }
  const auto logger = Tessaroc::LoggerManager::GetLogger("test");
  // Code 15 raises the event 3 and code 14 the event 4, each with the data as its text. Code 16
  // raises none, and neither does the last reply, whose byte FF is not valid UTF-8.
  for (const auto& error : {ErrorReply(15, "a"), ErrorReply(14, "b"), ErrorReply(16, "c"), ErrorReply(15, "\xFF")}) {
    codec.CheckErrorResponseWendrilId(error, logger.get());
  }
  EXPECT_THAT(events, ElementsAre("3a", "4b"));
  EXPECT_TRUE(app.Logged("VMS wendirl force update. new wendril id=b"));
  EXPECT_EQ(app.Errors().size(), 1u);
}

}  // namespace
}  // namespace WireletHelper
