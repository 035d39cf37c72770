#include <openssl/evp.h>
#include <openssl/rand.h>
#include <snappy.h>
#define ZLIB_CONST
#include <zlib.h>

#include "netutils/packet.pb.h"
#include "sample.h"
#include "support/compare.h"
#include "wirelet/codec/received_packet.h"
#include "wirelet/codec/wirelet_util.h"

namespace {

using namespace WireletHelper;

enum class Layer { None, Gzip, Snappy, Aes };
constexpr uint8_t kKey[32] = {1, 2, 3};

void Ours(Layer layer, benchmark::State& state) {
  WireletUtil& codec = WireletUtil::Instance();
  codec.Init();
  if (layer == Layer::Aes) codec.TurnOnAes(Tessaroc::ToBytes(kKey));
  if (layer == Layer::Gzip) codec.TurnOnCompress(CompressType::Gzip);
  if (layer == Layer::Snappy) codec.TurnOnCompress(CompressType::Snappy);
  const netutils::CmdCheckup message = Bench::SampleMessage();
  for (auto _ : state) {
    const auto packet = ReceivedPacket::Parse(*codec.GetSendBytesFromProto(message), ProtoPacketType::RawPacket);
    const ReceivedMessage received(packet, packet.entries[0]);
    benchmark::DoNotOptimize(received.Parse(*codec.GetParser(received.uri)));
  }
  Tessaroc::DestroyGlobals();
}

uint8_t* Data(std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); }

std::string Zlib(bool pack, std::string& input) {
  std::string output(2048, 0);
  z_stream stream{
      .next_in = Data(input), .avail_in = static_cast<uInt>(input.size()), .next_out = Data(output), .avail_out = 2048};
  pack ? deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) : inflateInit2(&stream, 31);
  pack ? deflate(&stream, Z_FINISH) : inflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  pack ? deflateEnd(&stream) : inflateEnd(&stream);
  return output;
}

std::string Aes(bool pack, std::string& input) {
  std::string output(input.size() + 32, 0);
  if (pack) RAND_bytes(Data(output), 16);
  const int in = pack ? 0 : 16, out = 16 - in;
  int body = 0, tail = 0;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, Data(pack ? output : input), pack);
  EVP_CipherUpdate(context, Data(output) + out, &body, Data(input) + in, input.size() - in);
  EVP_CipherFinal_ex(context, Data(output) + out + body, &tail);
  EVP_CIPHER_CTX_free(context);
  output.resize(out + body + tail);
  return output;
}

void Apply(Layer layer, bool pack, std::string& body) {
  if (layer == Layer::Gzip) body = Zlib(pack, body);
  if (layer == Layer::Aes) body = Aes(pack, body);
  if (layer != Layer::Snappy) return;
  std::string output;
  pack ? snappy::Compress(body.data(), body.size(), &output) : snappy::Uncompress(body.data(), body.size(), &output);
  body = std::move(output);
}

/// The same packet, but for its flag byte and with a fixed passthrough, by the libraries alone.
void Bare(Layer layer, benchmark::State& state) {
  const netutils::CmdCheckup message = Bench::SampleMessage();
  for (auto _ : state) {
    netutils::RawPacket sent, received;
    sent.set_version(1);
    sent.set_sequenceid(1);
    if (layer != Layer::None) sent.add_metadata("__compress"), sent.add_metadata("1");
    netutils::RawAny& entry = *sent.add_rawany();
    entry.set_uri("netutils.CmdCheckup");
    entry.set_passthrough("20440.07:11:29.1234567_5");
    message.SerializeToString(entry.mutable_raw());
    Apply(layer, true, *entry.mutable_raw());

    received.ParseFromString(sent.SerializeAsString());
    std::string& body = *received.mutable_rawany(0)->mutable_raw();
    Apply(layer, false, body);
    netutils::CmdCheckup decoded;
    if (!decoded.ParseFromString(body)) state.SkipWithError("the reference is broken");
  }
}

bool Compare(const std::string& name, Layer layer) {
  return Bench::Compare("codec: 1 KiB there and back, " + name, std::bind_front(&Ours, layer),
                        std::bind_front(&Bare, layer));
}

const bool kPlain = Compare("no layer", Layer::None);
const bool kGzip = Compare("gzip", Layer::Gzip);
const bool kSnappy = Compare("Snappy", Layer::Snappy);
const bool kAes = Compare("AES", Layer::Aes);

}  // namespace
