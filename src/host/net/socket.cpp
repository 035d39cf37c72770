/*
 * Carries one TCP or UDP connection, split between a handle that the caller owns and a shared part
 * that pending operations keep alive. Connecting, receiving and closing run on the I/O thread,
 * where the handle posts them. Sending writes straight from the caller's thread while the system
 * takes the bytes; what is left over is queued and drained on the I/O thread, with a mutex
 * guarding the descriptor and the queue between the two. Results reach the listener through a weak
 * pointer.
 */
#include "host/net/socket.h"

#include <sys/socket.h>

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <deque>
#include <mutex>

#include "base/format.h"
#include "host/net/io_thread.h"

namespace Host {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using boost::system::error_code;
using Tessaroc::ByteView;

/// What the handle and the pending operations share.
template <class Protocol>
class Connection : public std::enable_shared_from_this<Connection<Protocol>> {
 public:
  using Endpoints = std::deque<typename Protocol::endpoint>;

  Connection(asio::io_context& context, Endpoints endpoints, std::weak_ptr<Socket::Listener> listener)
      : m_executor(context.get_executor()),
        m_socket(context),
        m_endpoints(std::move(endpoints)),
        m_listener(std::move(listener)) {}

  // Needs an endpoint in the list: the handle refuses an empty one, and HandleConnect looks before
  // it calls again. The socket is closed first so that async_connect opens a new one of the next
  // endpoint's family, as IPv4 may follow IPv6.
  void ConnectNext() {
    if (m_closed) return;
    error_code ignored;
    m_socket.close(ignored);
    m_socket.async_connect(m_endpoints.front(), Completion(&Connection::HandleConnect));
    m_endpoints.pop_front();
  }

  // Written on the caller's thread while the system has room, which spares each message a hand-over.
  void Send(ByteView bytes) {
    const std::lock_guard lock(m_mutex);
    if (m_descriptor < 0) throw Tessaroc::InvalidOperationError("the socket is not connected");
    // Bytes already waiting must go first, so only an empty queue allows a direct write. The send
    // that finds it empty also starts the wait for room; later ones just add to the queue.
    const bool idle = m_unsent.empty();
    if (idle && WriteSome(bytes)) return;
    // WriteSome has shortened the view, so of 1000 bytes with 600 taken only the last 400 are
    // copied.
    m_unsent.push_back(Tessaroc::ToBytes(bytes));
    if (idle) asio::post(m_executor, Completion(&Connection::AwaitRoom));
  }

  // The lock keeps a Send on another thread from writing to a descriptor that is being closed,
  // whose number the system could give to something else.
  void Close() {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_descriptor = -1;
    error_code ignored;
    m_socket.shutdown(asio::socket_base::shutdown_both, ignored);
    m_socket.close(ignored);
  }

 private:
  template <class Method>
  auto Completion(Method method) {
    // The bound shared pointer keeps the connection and its buffer alive until the operation has
    // completed.
    return std::bind_front(method, this->shared_from_this());
  }

  template <class... Parameters, class... Args>
  void Tell(void (Socket::Listener::*method)(Parameters...), const Args&... args) const {
    if (m_closed) return;
    if (const auto listener = m_listener.lock()) ((*listener).*method)(args...);
  }

  void HandleConnect(error_code error) {
    if (!error) error = Configure();
    // Only the failure of the last endpoint is told. After a close, both branches do nothing.
    if (error) return m_endpoints.empty() ? Tell(&Socket::Listener::OnConnectFailed, error.message()) : ConnectNext();
    Tell(&Socket::Listener::OnConnected);
    Receive();
  }

  error_code Configure() {
    const std::lock_guard lock(m_mutex);
    error_code error;
    // Send writes to the descriptor directly, so the descriptor itself must be non-blocking. It is
    // stored last, as a stored descriptor is what lets Send through.
    m_socket.non_blocking(true, error);
    if (!error && std::same_as<Protocol, tcp>) m_socket.set_option(tcp::no_delay(true), error);
    if (!error) m_descriptor = m_socket.native_handle();
    return error;
  }

  void Receive() {
    if (!m_closed) m_socket.async_receive(asio::buffer(m_buffer), Completion(&Connection::HandleReceive));
  }

  // The end of a TCP stream comes as eof with a count of 0; it is passed on as an empty view, and
  // no further receive is started.
  void HandleReceive(error_code error, size_t count) {
    if (error && error != asio::error::eof) return Tell(&Socket::Listener::OnReceiveFailed, error.message());
    Tell(&Socket::Listener::OnReceived, ByteView(m_buffer.data(), count));
    if (count > 0) Receive();
  }

  /// Takes what was written off the front of `bytes`. False when the rest must wait for room.
  bool WriteSome(ByteView& bytes) {
    // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE, which
    // would end the process by default.
    const ssize_t sent = ::send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) return (bytes = bytes.subspan(sent)).empty();
    if (errno == EAGAIN || errno == EINTR) return false;
    const error_code error(errno, boost::system::system_category());
    // Posted, because the listener must not be called from inside Send. Returning true drops the
    // message, so a failed one is not tried again.
    asio::post(m_executor, std::bind_front(Completion(&Connection::HandleSendFailure), error));
    return true;
  }

  void HandleSendFailure(error_code error) const { Tell(&Socket::Listener::OnSendFailed, error.message()); }

  void AwaitRoom() { m_socket.async_wait(asio::socket_base::wait_write, Completion(&Connection::HandleRoom)); }

  void HandleRoom(error_code) {
    const std::lock_guard lock(m_mutex);
    while (!m_closed && !m_unsent.empty()) {
      ByteView rest = ByteView(m_unsent.front()).subspan(m_sentOfFirst);
      const bool done = WriteSome(rest);
      // If 300 of 1000 bytes had gone and 500 more are taken now, 200 remain and the offset
      // becomes 800.
      m_sentOfFirst = done ? 0 : m_unsent.front().size() - rest.size();
      if (!done) return AwaitRoom();
      m_unsent.pop_front();
    }
  }

  const asio::io_context::executor_type m_executor;

  // Sending shares nothing with receiving but the descriptor, so neither waits for the other.
  std::mutex m_mutex;
  int m_descriptor = -1;
  std::deque<Tessaroc::Bytes> m_unsent;
  size_t m_sentOfFirst = 0;

  // The I/O thread's own.
  typename Protocol::socket m_socket;
  bool m_closed = false;
  Endpoints m_endpoints;
  std::weak_ptr<Socket::Listener> m_listener;
  std::array<uint8_t, Socket::kReceiveSize> m_buffer;
};

template <class Protocol>
class Handle final : public Socket {
 public:
  Handle(const std::vector<std::string>& addresses, int port, std::weak_ptr<Listener> listener)
      : m_connection(std::make_shared<Shared>(*m_context, Endpoints(addresses, port), std::move(listener))) {
    asio::post(*m_context, std::bind_front(&Shared::ConnectNext, m_connection));
  }
  ~Handle() override {
    if (!m_closed) asio::post(*m_context, std::bind_front(&Shared::Close, std::move(m_connection)));
  }

  void Close() override {
    if (m_closed) return;
    // Posted before the flag is set: if posting throws, the flag stays false and the destructor
    // posts the close again.
    asio::post(*m_context, std::bind_front(&Shared::Close, m_connection));
    m_closed = true;
  }

  void Send(ByteView bytes) override { m_connection->Send(bytes); }

 private:
  using Shared = Connection<Protocol>;

  // Runs before the connection is built, so bad input throws out of the constructor with nothing
  // posted. Port 65535 passes, 65536 does not.
  static typename Shared::Endpoints Endpoints(const std::vector<std::string>& addresses, int port) {
    if (port < 0 || port > UINT16_MAX) throw Tessaroc::ArgumentOutOfRangeError(Tessaroc::Format("port {0}", port));
    if (addresses.empty()) throw Tessaroc::ArgumentError("no address to connect to");
    typename Shared::Endpoints endpoints;
    for (const std::string& address : addresses) {
      error_code error;
      endpoints.emplace_back(asio::ip::make_address(address, error), port);
      if (error) throw Tessaroc::ArgumentError(address + " is no numeric address");
    }
    return endpoints;
  }

  // Declared before the connection, which is constructed from it.
  const std::shared_ptr<asio::io_context> m_context = Detail::IoContext();
  std::shared_ptr<Shared> m_connection;
  bool m_closed = false;
};

}  // namespace

std::vector<std::string> ResolveHost(const std::string& host) {
  // This is the error reported for an empty host, which never reaches the resolver; otherwise
  // resolve overwrites it.
  error_code error = asio::error::host_not_found;
  std::vector<std::string> addresses;
  if (!host.empty()) {
    for (const auto& entry : tcp::resolver(*Detail::IoContext()).resolve(host, "", tcp::resolver::flags(), error)) {
      addresses.push_back(entry.endpoint().address().to_string());
    }
  }
  if (addresses.empty())
    throw Tessaroc::IoError(Tessaroc::Format("cannot resolve \"{0}\": {1}", host, error.message()));
  return addresses;
}

std::unique_ptr<Socket> Socket::ConnectTcp(const std::vector<std::string>& addresses, int port,
                                           std::weak_ptr<Listener> listener) {
  return std::make_unique<Handle<tcp>>(addresses, port, std::move(listener));
}

std::unique_ptr<Socket> Socket::ConnectUdp(const std::string& address, int port, std::weak_ptr<Listener> listener) {
  return std::make_unique<Handle<udp>>(std::vector{address}, port, std::move(listener));
}

}  // namespace Host
