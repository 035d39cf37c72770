#include "wirelet/stream/wirelet_msg_processor.h"

#include "wirelet/codec/packet_builder.h"
#include "wirelet/stream/wirelet_client.h"

namespace WireletHelper {
namespace {

using Tessaroc::LifeToken;

constexpr Tessaroc::LazyLogger<"WireletMsgProcessor"> kLog;

std::optional<ReceivedPacket> ParsePacket(ByteView data, const WireletClient& client) {
  if (!IsKnown(client.PacketType())) return std::nullopt;
  try {
    ReceivedPacket packet = ReceivedPacket::Parse(data, client.PacketType());
    if (packet.unpairedCount > 0) {
      kLog->WarnFormat("response message's metadata key-value is not in pair. the count is {0}", packet.unpairedCount);
    }
    return packet;
  } catch (const Tessaroc::FormatError& error) {
    // There is no stack to show.
    if (client.PacketType() == ProtoPacketType::RawPacket) {
      kLog->ErrorFormat("Session:{0} Exception throw :{1} on parsing data, stack:{2}", client.SessionId(), error.what(),
                        "");
    } else {
      kLog->ErrorFormat("Exception throw :{0} on parsing data, stack:{1}", error.what(), "");
    }
    return std::nullopt;
  }
}

// The check fails while the updater has not read the app info; the packet's messages are still delivered.
void CheckVersion(const TextMap& metadata) {
  try {
    WireletUtil::Instance().CheckMetadataVersion(metadata, kLog.Get());
  } catch (const Tessaroc::Error& error) {
    kLog->ErrorFormat("check metadata version throw exception : {0}", error.what());
  }
}

}  // namespace

void WireletMsgProcessor::SetWireletClient(WireletClient* client) {
  m_client = client;
  m_clientLife = client ? client->Life() : LifeToken();
}

void WireletMsgProcessor::DispatchMsg(Bytes data) {
  // A handler may end the session, and this processor with it: only these copies are used from here on.
  WireletClient* const client = m_client;
  const LifeToken life = m_clientLife;
  if (!life) return;
  const std::optional<ReceivedPacket> packet = ParsePacket(data, *client);
  if (!packet) return;
  if (packet->metadata) {
    client->AddResponseMetadata(packet->sequenceId, *packet->metadata);
    if (client->EnableCheckMetadataVersion) CheckVersion(*packet->metadata);
  }
  for (const ReceivedPacket::Entry& entry : packet->entries) {
    if (life) client->RecvMsg(ReceivedMessage(*packet, entry));
  }
  if (life) client->FinishRecvSequence(packet->sequenceId);
  if (life) client->RemoveResponseMetadata(packet->sequenceId);
}

}  // namespace WireletHelper
