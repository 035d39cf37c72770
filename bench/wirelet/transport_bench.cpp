#include <curl/curl.h>

#include <boost/asio.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "netutils/packet.pb.h"
#include "sample.h"
#include "support/compare.h"
#include "support/test_app.h"
#include "wirelet/http/wirelet_http_client.h"
#include "wirelet/stream/wirelet_client.h"
#include "wirelet/websocket/wirelet_websocket_client.h"

// Each pair talks to the same echo on a thread of this process. Our clients are updated as fast as frames can run.
namespace {

namespace asio = boost::asio;
using namespace WireletHelper;
using asio::ip::tcp;
using BeastSocket = boost::beast::websocket::stream<tcp::socket&, false>;

void EchoBytes(tcp::socket& socket) {
  for (std::array<char, 65536> buffer;;)
    asio::write(socket, asio::buffer(buffer, socket.read_some(asio::buffer(buffer))));
}

void EchoHttp(tcp::socket& socket) {
  for (std::string text;;) {
    const size_t head = asio::read_until(socket, asio::dynamic_buffer(text), "\r\n\r\n");
    const size_t length = std::stoul(text.substr(text.find("Content-Length:") + 15, 10));
    asio::read(socket, asio::dynamic_buffer(text), asio::transfer_exactly(head + length - text.size()));
    text.replace(0, head, Tessaroc::Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\n\r\n", length));
    asio::write(socket, asio::buffer(std::exchange(text, {})));
  }
}

void EchoWebSocket(tcp::socket& socket) {
  BeastSocket stream(socket);
  stream.accept();
  stream.binary(true);
  for (boost::beast::flat_buffer buffer;; buffer.clear()) {
    stream.read(buffer);
    stream.write(buffer.data());
  }
}

/// Serves one connection until it ends, and is the application of the client.
class Echo {
 public:
  explicit Echo(void (*serve)(tcp::socket&))
      : m_thread([this, serve] {
          tcp::socket socket = m_acceptor.accept();
          socket.set_option(tcp::no_delay(true));
          try {
            serve(socket);
          } catch (const boost::system::system_error&) {
            // The client has gone.
          }
        }) {
    WireletUtil::Instance().Init();
  }

  int Port() const { return m_port; }
  std::string Url(std::string_view scheme) const { return Tessaroc::Format("{0}://127.0.0.1:{1}/", scheme, m_port); }

  tcp::socket Connect() {
    tcp::socket socket(m_context);
    socket.connect({asio::ip::address_v4::loopback(), m_port});
    socket.set_option(tcp::no_delay(true));
    return socket;
  }

  /// Keeps `window` messages in flight; an iteration is one reply.
  void Drive(benchmark::State& state, int window, auto& client, auto send) {
    const netutils::CmdCheckup message = Bench::SampleMessage();
    int64_t sent = 0, counted = 0;
    for (auto _ : state) {
      while (m_answered == counted) {
        for (; sent - m_answered < window; ++sent) send(message, [this](auto&&) { ++m_answered; });
        client.Update();
        m_app.App().Step();
        // The thread that we wait for has often been woken on our own core.
        if (m_answered == counted) std::this_thread::yield();
      }
      ++counted;
    }
  }

 private:
  asio::io_context m_context;
  tcp::acceptor m_acceptor{m_context, {asio::ip::address_v4::loopback(), 0}};
  const uint16_t m_port = m_acceptor.local_endpoint().port();
  std::jthread m_thread;
  Testing::TestApp m_app;  // Ends before the thread is joined, and with it every connection.
  int64_t m_answered = 0;
};

void ConnectNoDelay(WireletClient& client, const Echo& echo) {
  client.Init(false, 1, TransProtocolType::TCP, SessionSendMode::NoDelay);
  client.StartConnect("127.0.0.1", echo.Port());
  while (!client.Connected()) client.Update();
}

void OurStream(int window, benchmark::State& state) {
  Echo echo(&EchoBytes);
  WireletClient client;
  ConnectNoDelay(client, echo);
  echo.Drive(state, window, client, [&](const Message& message, auto reply) { client.SendMessage(message, reply); });
}

/// Our frames, cut from reads of up to 64 KiB as a client of its own would.
class FrameReader {
 public:
  std::string_view Next(tcp::socket& socket) {
    m_begin += std::exchange(m_taken, 0);
    while (!Whole()) {
      if (m_begin > 0) m_buffer.erase(0, std::exchange(m_begin, 0));
      const size_t held = m_buffer.size();
      m_buffer.resize(held + 65536);
      m_buffer.resize(held + socket.read_some(asio::buffer(m_buffer.data() + held, 65536)));
    }
    m_taken = 4 + Length();
    return std::string_view(m_buffer).substr(m_begin + 4, Length());
  }

 private:
  size_t Length() const { return Tessaroc::ReadLittleEndian<uint32_t>(Tessaroc::AsBytes(m_buffer).subspan(m_begin)); }
  bool Whole() const { return m_buffer.size() - m_begin >= 4 && m_buffer.size() - m_begin >= 4 + Length(); }

  std::string m_buffer;
  size_t m_begin = 0;
  size_t m_taken = 0;
};

/// What our client does for each message, by the libraries alone on one thread: encode, frame, write, read, cut,
/// decode the packet and then the message.
void BareAsio(int window, benchmark::State& state) {
  Echo echo(&EchoBytes);
  tcp::socket socket = echo.Connect();
  const netutils::CmdCheckup message = Bench::SampleMessage();
  int32_t sequenceId = 0;
  std::string frame;
  const auto send = [&] {
    netutils::RawPacket packet;
    packet.set_version(1);
    packet.set_sequenceid(++sequenceId);
    netutils::RawAny& entry = *packet.add_rawany();
    entry.set_uri("netutils.CmdCheckup");
    entry.set_passthrough("20440.07:11:29.1234567_5");
    message.SerializeToString(entry.mutable_raw());
    const uint32_t length = packet.ByteSizeLong();
    frame.resize(4 + length);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>(length >> 8 * i);
    packet.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(frame.data() + 4));
    asio::write(socket, asio::buffer(frame));
  };
  FrameReader reader;
  for (int i = 1; i < window; ++i) send();
  for (auto _ : state) {
    send();
    netutils::RawPacket reply;
    netutils::CmdCheckup decoded;
    const std::string_view payload = reader.Next(socket);
    if (!reply.ParseFromArray(payload.data(), static_cast<int>(payload.size())) ||
        !decoded.ParseFromString(reply.rawany(0).raw())) {
      state.SkipWithError("the reference is broken");
    }
  }
}

void IdleUpdate(benchmark::State& state) {
  Echo echo(&EchoBytes);
  WireletClient client;
  ConnectNoDelay(client, echo);
  // After one round trip, nothing is still on its way.
  bool answered = false;
  client.SendMessage(Bench::SampleMessage(), [&](const Message&) { answered = true; });
  while (!answered) client.Update();
  const Bench::AllocationCounter allocations(state);
  for (auto _ : state) client.Update();
}

void OurHttp(benchmark::State& state) {
  Echo echo(&EchoHttp);
  WireletHttpClient client;
  client.Init(false, false);
  const std::string url = echo.Url("http");
  echo.Drive(state, 1, client, [&](const Message& message, auto reply) { client.PostRequestMsg(url, message, reply); });
}

void BareCurl(benchmark::State& state) {
  Echo echo(&EchoHttp);
  const Bytes packet = Bench::SamplePacket();
  CURL* const easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, echo.Url("http").c_str());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(packet.size()));
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, packet.data());
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t size, void*) { return size; });
  for (auto _ : state) {
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("the request failed");
  }
  curl_easy_cleanup(easy);
}

void OurWebSocket(benchmark::State& state) {
  Echo echo(&EchoWebSocket);
  WireletWebsocketClient client;
  client.Connect(echo.Url("ws"));
  echo.Drive(state, 1, client, [&](const Message& message, auto reply) { client.SendMessage(message, reply); });
}

void BareBeast(benchmark::State& state) {
  Echo echo(&EchoWebSocket);
  tcp::socket socket = echo.Connect();
  BeastSocket stream(socket);
  stream.handshake("127.0.0.1", "/");
  stream.binary(true);
  const Bytes packet = Bench::SamplePacket();
  boost::beast::flat_buffer reply;
  for (auto _ : state) {
    stream.write(asio::buffer(packet));
    stream.read(reply);
    reply.clear();
  }
}

bool CompareStream(int window) {
  return Bench::Compare(Tessaroc::Format("stream: round trip, {0} in flight, against Asio", window),
                        std::bind_front(&OurStream, window), std::bind_front(&BareAsio, window));
}

const bool kOne = CompareStream(1);
const bool kMany = CompareStream(64);
const bool kIdle = Bench::Compare("stream: idle update", &IdleUpdate);
const bool kHttp = Bench::Compare("http: sequential request, against libcurl", &OurHttp, &BareCurl);
const bool kWebSocket = Bench::Compare("websocket: round trip, against Beast", &OurWebSocket, &BareBeast);

}  // namespace
