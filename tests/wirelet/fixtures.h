#pragma once

#include <gmock/gmock.h>

#include "netutils/cmds.pb.h"
#include "netutils/common.pb.h"
#include "netutils/packet.pb.h"
#include "support/game_server.h"
#include "support/hex.h"
#include "support/process.h"
#include "support/resource_release.h"
#include "support/test_app.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {

using Texts = std::vector<std::string>;
using testing::ElementsAre;
using Testing::GameServer;
using Testing::Hex;
using testing::IsEmpty;
using Testing::Noise;

netutils::CmdCheckup Checkup(int code, std::string payload = {});
int CodeOf(const Message& checkup);
netutils::ErrorResponse ErrorReply(int code, std::string data = {}, bool logicException = false);

/// The same packet without its metadata: an answer to every message in it.
netutils::RawPacket Echo(netutils::RawPacket request);
/// An answer to the request's first message.
netutils::RawPacket Answer(const netutils::RawPacket& request, const Message& reply, const Texts& metadata = {});
netutils::RawPacket PacketOf(const std::string& bytes);
Texts MetadataOf(const netutils::RawPacket& packet);

/// An application with a recorded log and an initialised codec.
class WireletTest : public testing::Test {
 public:
  WireletTest();

  /// Runs frames, with `eachFrame` in each, until `done`. Throws when that takes too long.
  void Until(const std::function<bool()>& done);
  void UntilSeen(const std::string& event);
  void RunFrames(int count);

  /// A callback of any signature that adds to `events`.
  auto Note(std::string event) {
    return [this, event](auto&&...) { events.push_back(event); };
  }
  Texts TakeEvents() { return std::exchange(events, {}); }

  Testing::TestApp app;
  WireletUtil& codec = WireletUtil::Instance();
  std::function<void()> eachFrame = [] {};
  Texts events;
};

/// The server's end of TCP connections, played by the test. Whatever waits runs the test's frames meanwhile.
class ScriptedPeer {
 public:
  explicit ScriptedPeer(WireletTest& test);
  ~ScriptedPeer();

  int Port() const;

  /// Moves on to the next connection, and closes the one before.
  void Accept();
  void Close();
  void AwaitClose();

  std::string ReadFrame();
  netutils::RawPacket ReadPacket() { return PacketOf(ReadFrame()); }
  /// Whether a few more frames bring no byte.
  bool StaysSilent();

  void Write(std::string_view bytes) const;
  void WriteFrame(std::string_view payload) const { Write(Frame(payload)); }
  void Write(const netutils::RawPacket& packet) const { WriteFrame(packet.SerializeAsString()); }
  static std::string Frame(std::string_view payload);

 private:
  /// False once the client has closed.
  bool Receive();

  WireletTest& m_test;
  int m_listener;
  int m_connection = -1;
  std::string m_received;
};

/// tests/peers/kcp_peer.go: an echo, or a relay to a TCP port.
struct KcpPeer {
  explicit KcpPeer(std::optional<int> tcpPort = {});

  Testing::Process process;
  int port;
};

}  // namespace WireletHelper
