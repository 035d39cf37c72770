/*
 * Builds the packets that the wirelet tests exchange, and lets one thread play both the
 * application and the server's end of a TCP connection. Waiting goes through Until, which steps
 * the application and runs the test's per-frame work between checks; the scripted peer uses it
 * too, because the client under test would otherwise stand still while the peer waits for it.
 * Sockets are therefore polled without blocking before they are read or accepted.
 */
#include "fixtures.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/text.h"
#include "support/loopback.h"
#include "support/recorded_log.h"

namespace WireletHelper {
namespace {

namespace Loopback = Testing::Loopback;
using netutils::RawPacket;

bool IsReadable(int socket) {
  // A timeout of zero makes this a mere look. poll also reports a hang-up, so a closed connection
  // counts as readable and the read that follows finds its end. It ignores a negative descriptor,
  // so a peer with no connection just looks silent.
  pollfd watched{.fd = socket, .events = POLLIN};
  return poll(&watched, 1, 0) > 0;
}

Texts KcpCommand(std::optional<int> tcpPort) {
  Texts command{Testing::BuildPath("bin/kcp_peer")};
  if (tcpPort) command.push_back("127.0.0.1:" + std::to_string(*tcpPort));
  return command;
}

}  // namespace

netutils::CmdCheckup Checkup(int code, std::string payload) {
  netutils::CmdCheckup message;
  message.set_code(code);
  message.set_custommeasurements(std::move(payload));
  return message;
}

// The cast is to a reference, so a message of another type throws std::bad_cast instead of giving
// a wrong code.
int CodeOf(const Message& checkup) { return dynamic_cast<const netutils::CmdCheckup&>(checkup).code(); }

netutils::ErrorResponse ErrorReply(int code, std::string data, bool logicException) {
  netutils::ErrorResponse error;
  error.set_code(code);
  error.set_message("no");
  error.set_data(std::move(data));
  error.set_logicexception(logicException);
  return error;
}

RawPacket Echo(RawPacket request) {
  request.clear_metadata();
  return request;
}

RawPacket Answer(const RawPacket& request, const Message& reply, const Texts& metadata) {
  RawPacket packet;
  packet.set_sequenceid(request.sequenceid());
  packet.mutable_metadata()->Assign(metadata.begin(), metadata.end());
  // The whole entry is copied first and then only its type and content are replaced, so its other
  // fields still match the request. The request must hold at least one message.
  netutils::RawAny& entry = *packet.add_rawany() = request.rawany().at(0);
  entry.set_uri(reply.GetTypeName());
  entry.set_raw(reply.SerializeAsString());
  return packet;
}

RawPacket PacketOf(const std::string& bytes) {
  RawPacket packet;
  EXPECT_TRUE(packet.ParseFromString(bytes));
  return packet;
}

Texts MetadataOf(const RawPacket& packet) { return {packet.metadata().begin(), packet.metadata().end()}; }

WireletTest::WireletTest() {
  Testing::LogToConsole();
  codec.Init();
}

void WireletTest::Until(const std::function<bool()>& done) {
  // A condition that already holds runs no frame. In a frame, eachFrame comes first, so done sees
  // its effects at once.
  if (done() || app.StepUntil([&] { return eachFrame(), done(); })) return;
  throw std::runtime_error("waited in vain, after: " + Tessaroc::Join(events, ", "));
}

void WireletTest::UntilSeen(const std::string& event) {
  // An event noted earlier satisfies this at once. Take or clear the events before waiting for the
  // same name again.
  Until([&] { return std::ranges::count(events, event) > 0; });
}

void WireletTest::RunFrames(int count) {
  // The count is tested before the first frame and after each one: for 3 the tests see 3, 2, 1 and
  // 0, which makes three frames.
  Until([&] { return count-- == 0; });
}

ScriptedPeer::ScriptedPeer(WireletTest& test) : m_test(test), m_listener(Loopback::Listen()) {}

ScriptedPeer::~ScriptedPeer() {
  Close();
  close(m_listener);
}

int ScriptedPeer::Port() const { return Loopback::PortOf(m_listener); }

void ScriptedPeer::Accept() {
  m_test.Until([&] { return IsReadable(m_listener); });
  // Also drops the unread bytes of the old connection, which would otherwise be taken for the
  // start of the new stream.
  Close();
  m_connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void ScriptedPeer::Close() {
  // The descriptor is forgotten as it is closed, so closing twice, as the destructor may, cannot
  // hit a number that has since been given to another file.
  if (m_connection >= 0) close(std::exchange(m_connection, -1));
  m_received.clear();
}

void ScriptedPeer::AwaitClose() {
  m_test.Until([&] { return !Receive(); });
}

bool ScriptedPeer::Receive() {
  // Reads until nothing is waiting, and looks before each read because a read on an empty socket
  // would block the frames. Bytes that came before the end stay in the buffer.
  while (IsReadable(m_connection)) {
    char buffer[65536];
    const ssize_t count = read(m_connection, buffer, sizeof buffer);
    if (count <= 0) return false;
    m_received.append(buffer, count);
  }
  return true;
}

std::string ScriptedPeer::ReadFrame() {
  const auto length = [&] { return Tessaroc::ReadLittleEndian<uint32_t>(Tessaroc::AsBytes(m_received)); };
  // The result of Receive is ignored on purpose of the buffer: a frame that came whole before the
  // client closed is still returned. The length is looked at only once its 4 bytes are there; a
  // payload of 10 bytes needs 14. Later bytes stay for the next call.
  m_test.Until([&] { return Receive(), m_received.size() >= 4 && m_received.size() >= 4 + length(); });
  std::string payload = m_received.substr(4, length());
  m_received.erase(0, 4 + payload.size());
  return payload;
}

bool ScriptedPeer::StaysSilent() {
  m_test.RunFrames(10);
  Receive();
  // Bytes left over from an earlier read count as noise too, so read the expected frames first.
  return m_received.empty();
}

void ScriptedPeer::Write(std::string_view bytes) const { Loopback::SendAll(m_connection, bytes); }

std::string ScriptedPeer::Frame(std::string_view payload) {
  const uint32_t length = payload.size();
  // The length goes out as it lies in memory, which on a little-endian machine is what ReadFrame
  // expects: "abc" becomes 03 00 00 00 and then the three letters.
  return std::string(reinterpret_cast<const char*>(&length), 4).append(payload);
}

// The process is declared before the port and so starts first; the port is the first line it
// prints. Without a line, value() throws and the test ends there.
KcpPeer::KcpPeer(std::optional<int> tcpPort)
    : process(KcpCommand(tcpPort)), port(std::stoi(process.ReadLine().value())) {}

}  // namespace WireletHelper
