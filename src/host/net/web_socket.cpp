/*
 * Opens, reads, writes and closes WebSocket connections on the I/O thread, over TCP or TLS.
 * Opening goes step by step through parsing, resolving, connecting, an optional TLS handshake and
 * the upgrade, each completion starting the next step. Calls from other threads pass through a
 * locked outbox into a queue that is written one message at a time, while received pieces go
 * straight to the listener. An end goes through Cut, which gives the listener away once, so that a
 * final report is not made twice.
 */
#include "host/net/web_socket.h"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/append.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <mutex>
#include <optional>

#include "base/text.h"
#include "host/net/io_thread.h"
#include "host/net/trust.h"

namespace Host {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using boost::system::error_code;

// 64 MiB; a larger incoming message fails the read and with it the connection.
constexpr size_t kLargestMessage = 64 << 20;
// Told to the listener when the peer's close frame carried no status.
constexpr uint16_t kNoStatus = 1005;
constexpr uint16_t kNormalClosure = 1000;
// Used when the limits name no time for closing, so that a connection without an owner still ends.
constexpr auto kAbandonedClose = std::chrono::seconds(5);

struct Address {
  bool secure;
  std::string authority;
  std::string host;
  std::string port;
  std::string target;
};

// After the scheme ws, the rest "host:8080?x=1#top" gives the authority "host:8080", the host
// "host", the port "8080" and the target "/?x=1". Without a port, the scheme decides it.
std::optional<Address> ParseAddress(std::string_view text) {
  const size_t schemeEnd = text.find("://");
  const std::string scheme = Tessaroc::ToLower(text.substr(0, schemeEnd));
  if (schemeEnd == text.npos || (scheme != "ws" && scheme != "wss")) return std::nullopt;
  // A space or line break would split the request line or header that the text ends up in. Taking
  // the character as uint8_t keeps bytes above 0x7F from comparing as negative.
  if (std::ranges::any_of(text, [](uint8_t c) { return c <= ' ' || c == 0x7F; })) return std::nullopt;
  text = text.substr(0, text.find('#')).substr(schemeEnd + 3);

  Address address{.secure = scheme == "wss", .authority = std::string(text.substr(0, text.find_first_of("/?")))};
  text.remove_prefix(address.authority.size());
  address.target = (text.starts_with('/') ? "" : "/") + std::string(text);

  std::string_view host = address.authority;
  address.port = address.secure ? "443" : "80";
  // An authority that ends in a bracket is an IPv6 literal without a port, so its last colon
  // belongs to the address.
  if (const size_t colon = host.rfind(':'); colon != host.npos && !host.ends_with(']')) {
    address.port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  // The resolver and the certificate check want the literal without brackets, while the authority
  // keeps them for the handshake.
  address.host = host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
  if (address.host.empty() || !Tessaroc::ParseNumber<uint16_t>(address.port)) return std::nullopt;
  return address;
}

/// TCP with or without TLS as one stream type, so that Beast, which is slow to compile, is instantiated once.
class Transport {
 public:
  using executor_type = tcp::socket::executor_type;

  explicit Transport(asio::io_context& context) : m_socket(context) {}

  executor_type get_executor() { return m_socket.get_executor(); }
  tcp::socket& next_layer() { return m_socket; }

  // The settings may go when this returns, since the SSL object holds its own reference to the
  // OpenSSL context. Errors while loading authorities are passed over: fewer are trusted then, and
  // a peer that cannot be verified fails the handshake.
  void StartTls(const std::string& host, std::function<void(error_code)> done) {
    asio::ssl::context settings(asio::ssl::context::tls_client);
    error_code ignored;
    settings.set_default_verify_paths(ignored);
    if (const std::string file = Tls::TrustedCertificates(); !file.empty()) settings.load_verify_file(file, ignored);
    settings.set_verify_mode(asio::ssl::verify_peer);
    m_tls.emplace(m_socket, settings);
    SSL* const ssl = m_tls->native_handle();
    // This succeeds only for a numeric host, which is then matched against the addresses in the
    // certificate. Any other host is matched as a name and also sent as the server name, which the
    // TLS extension does not allow for addresses.
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) != 1) {
      if (SSL_set1_host(ssl, host.c_str()) != 1) return done(asio::error::invalid_argument);
      SSL_set_tlsext_host_name(ssl, host.c_str());
    }
    m_tls->async_handshake(asio::ssl::stream_base::client, std::move(done));
  }

  template <class Buffers, class Handler>
  void async_read_some(const Buffers& buffers, Handler&& done) {
    Read(FirstOf<asio::mutable_buffer>(buffers), std::forward<Handler>(done));
  }

  template <class Buffers, class Handler>
  void async_write_some(const Buffers& buffers, Handler&& done) {
    Write(FirstOf<asio::const_buffer>(buffers), std::forward<Handler>(done));
  }

  // Beast finds this by argument-dependent lookup when a connection is to be taken down. The
  // handler is posted, since an asynchronous operation must not call it from inside the call that
  // starts it.
  template <class Handler>
  friend void async_teardown(boost::beast::role_type, Transport& transport, Handler&& done) {
    error_code ignored;
    transport.m_socket.shutdown(tcp::socket::shutdown_send, ignored);
    asio::post(transport.get_executor(), asio::append(std::forward<Handler>(done), error_code()));
  }

 private:
  using Done = asio::any_completion_handler<void(error_code, size_t)>;
  // One fixed buffer type for reading and one for writing, so the socket and TLS operations are
  // not instantiated for each of Beast's buffer sequences.
  template <class Buffer>
  using Few = std::array<Buffer, 4>;

  /// Holds a handler of any type, and hides the executor and allocator that the holder would ask to be used.
  struct Completion {
    Done done;
    void operator()(error_code error, size_t count) { std::move(done)(error, count); }
  };

  // Leaving out what lies beyond four buffers is allowed, as a read or write of "some" may move
  // fewer bytes than offered and the caller comes back for the rest. Sizes of 0, 10, 0 and 500
  // give 10 and 500, followed by two empty buffers.
  template <class Buffer, class Buffers>
  static Few<Buffer> FirstOf(const Buffers& buffers) {
    Few<Buffer> few;
    size_t count = 0;
    for (const Buffer buffer : boost::beast::buffers_range_ref(buffers)) {
      if (buffer.size() > 0 && count < few.size()) few[count++] = buffer;
    }
    return few;
  }

  void Read(const Few<asio::mutable_buffer>& buffers, Done done) {
    if (m_tls) return m_tls->async_read_some(buffers, Completion{std::move(done)});
    m_socket.async_read_some(buffers, Completion{std::move(done)});
  }

  void Write(const Few<asio::const_buffer>& buffers, Done done) {
    if (m_tls) return m_tls->async_write_some(buffers, Completion{std::move(done)});
    m_socket.async_write_some(buffers, Completion{std::move(done)});
  }

  tcp::socket m_socket;
  // Refers to the socket, so it must stay declared after it. Once it is set, reads and writes go
  // through TLS.
  std::optional<asio::ssl::stream<tcp::socket&>> m_tls;
};

}  // namespace

/// Used on the I/O thread only, but for `Post`.
class WebSocket::Connection : public std::enable_shared_from_this<Connection> {
 public:
  // With `close` set, this is a close frame, and the kind and the bytes are not used.
  struct Outgoing {
    Kind kind;
    Tessaroc::Bytes bytes;
    std::optional<websocket::close_reason> close;
  };

  Connection(asio::io_context& context, std::weak_ptr<Listener> listener, const Limits& limits)
      : m_context(context),
        m_resolver(context),
        m_stream(context),
        m_timer(context),
        m_listener(std::move(listener)),
        m_limits(limits) {
    m_stream.read_message_max(kLargestMessage);
    // Each message goes out as a single frame, whatever its size.
    m_stream.auto_fragment(false);
    m_stream.write_buffer_bytes(m_buffer.size());
    // A bare `this` is enough, as the stream that holds the callback is a member.
    m_stream.control_callback([this](websocket::frame_type kind, boost::beast::string_view) {
      const auto listener = kind == websocket::frame_type::close ? m_listener.lock() : nullptr;
      if (listener) listener->OnCloseReceived();
    });
  }

  asio::io_context& Context() const { return m_context; }

  /// Fails at `openBy` on the host's clock unless open by then.
  void Connect(const std::string& text, Clock::Duration openBy) {
    m_openBy = openBy;
    // Not possible in the constructor, where no shared pointer owns the object yet and
    // weak_from_this would give an empty one.
    Watch();
    const std::optional<Address> address = ParseAddress(text);
    if (!address) return Fail("the address is no ws:// or wss:// address");
    m_address = *address;
    m_resolver.async_resolve(m_address.host, m_address.port, Then(&Connection::OnResolved));
  }

  /// From any thread. The outbox keeps the order of the calls: a handler posted from the I/O thread itself waits
  /// until the running one returns, and so could follow a later post from another thread.
  void Post(Outgoing outgoing) {
    {
      const std::lock_guard lock(m_outboxMutex);
      m_outbox.push_back(std::move(outgoing));
    }
    asio::post(m_context, std::bind_front(&Connection::TakeOutbox, shared_from_this()));
  }

  // The first of several posted calls takes all that is waiting, and the others find nothing. The
  // swap keeps the lock from being held while Enqueue starts a write.
  void TakeOutbox() {
    std::deque<Outgoing> taken;
    {
      const std::lock_guard lock(m_outboxMutex);
      taken.swap(m_outbox);
    }
    for (Outgoing& outgoing : taken) Enqueue(std::move(outgoing));
  }

  // Drops what comes after a close or a failed write. A write is started only when the queue was
  // empty, as otherwise the one under way goes on to the next; before the connection is open,
  // messages just collect.
  void Enqueue(Outgoing outgoing) {
    if (!m_writable) return;
    m_writable = !outgoing.close;
    m_closeQueued = outgoing.close.has_value();
    m_outgoing.push_back(std::move(outgoing));
    if (m_open && m_outgoing.size() == 1) WriteNext();
  }

  /// The owner has gone. An open connection is closed as the protocol asks, holding back the application's end with
  /// `stopDelay` meanwhile, and one that is not is cut.
  void Abandon(std::shared_ptr<void> stopDelay) {
    m_listener.reset();
    if (m_ended) return;
    // Not writable without a close queued means that a write has failed, so no closing handshake
    // could be sent.
    if (!m_open || (!m_writable && !m_closeQueued)) return void(Cut());
    m_stopDelay = std::move(stopDelay);
    // Counted from now, as the close may wait behind messages that the peer does not take.
    m_abandoned = true;
    // A limit that has begun to run for an earlier close is kept.
    if (m_closeBy == Clock::Duration::zero()) {
      const bool limited = m_limits.close > Clock::Duration::zero();
      m_closeBy = Clock::Monotonic() + (limited ? m_limits.close : kAbandonedClose);
    }
    Watch();
    if (!m_closeQueued)
      Enqueue({.close = websocket::close_reason(websocket::close_code{kNormalClosure}, "Normal Closure")});
    CheckDeadline();
  }

  /// Ends the connection; returns the listener, when one is still to be told.
  std::shared_ptr<Listener> Cut() {
    // Set before the operations are cancelled; their completions still arrive later and return
    // when they see it.
    m_ended = true;
    m_writable = false;
    m_stopDelay.reset();
    StopWatching();
    m_resolver.cancel();
    error_code ignored;
    Tcp().close(ignored);
    // Empties the member, so a second call returns null and nobody is told twice.
    return std::exchange(m_listener, {}).lock();
  }

 private:
  tcp::socket& Tcp() { return m_stream.next_layer().next_layer(); }

  /// A completion that goes on with `step` unless the operation failed.
  template <class... Results>
  std::function<void(error_code, Results...)> Then(void (Connection::*step)(Results...)) {
    // Holding the connection here keeps it alive through the operation, even when the owner has
    // let go of it.
    return [self = shared_from_this(), step](error_code error, Results... results) {
      if (self->m_ended) return;
      error ? self->Fail(error.message()) : ((*self).*step)(results...);
    };
  }

  void Fail(const std::string& error) {
    if (const auto listener = Cut()) listener->OnFailed(error);
  }

  // A test steps the clock instead of waiting, so a step looks again as well as the timer.
  void Watch() {
    const bool limited = m_openBy > Clock::Duration::zero() || m_closeBy > Clock::Duration::zero() ||
                         m_limits.message > Clock::Duration::zero() || m_limits.close > Clock::Duration::zero();
    if (!limited || m_clockMoved) return;
    // The clock gets only a weak pointer, so that its list does not keep the connection alive. The
    // check is posted because the connection may be touched on the I/O thread only.
    m_clockMoved = [weak = weak_from_this()] {
      if (const auto self = weak.lock()) asio::post(self->m_context, std::bind_front(&Connection::CheckDeadline, self));
    };
    Clock::AddAdvanceListener(m_clockMoved);
  }

  /// The limit of the stage that the connection is in, and what passing it means; a zero time for none.
  std::pair<Clock::Duration, const char*> Deadline() const {
    if (!m_open) return {m_openBy, "the connection did not open in time"};
    if (m_closing || m_abandoned) return {m_closeBy, "the closing handshake did not end in time"};
    if (m_messageStart == Clock::Duration::zero() || m_limits.message <= Clock::Duration::zero()) return {};
    // With a limit of 10 s and a pace of 4096 bytes a second, 40960 received bytes move the
    // deadline to 20 s after the start.
    return {m_messageStart + AllowedTime(m_limits.message, m_messageBytes), "the message came too slowly"};
  }

  // The deadline is worked out anew each time, since it moves as bytes come. With a limit of 10 s,
  // a timer that fires at 10 s when 20480 bytes have come finds a deadline of 15 s and waits 5 s
  // more.
  void CheckDeadline() {
    const auto [deadline, cause] = Deadline();
    if (m_ended || deadline <= Clock::Duration::zero()) return;
    const Clock::Duration now = Clock::Monotonic();
    if (now >= deadline) return Fail(cause);
    // Setting the timer cancels an earlier wait, whose handler then gets an error and does
    // nothing.
    m_timer.expires_after(deadline - now);
    m_timer.async_wait([self = shared_from_this()](error_code error) {
      if (!error) self->CheckDeadline();
    });
  }

  void StopWatching() {
    m_timer.cancel();
    if (m_clockMoved) Clock::RemoveAdvanceListener(std::exchange(m_clockMoved, {}));
  }

  void OnResolved(tcp::resolver::results_type endpoints) {
    asio::async_connect(Tcp(), endpoints, Then(&Connection::OnConnected));
  }

  void OnConnected(tcp::endpoint) {
    error_code ignored;
    Tcp().set_option(tcp::no_delay(true), ignored);
    // The TLS handshake must be over before the upgrade, whose request already has to travel
    // encrypted.
    m_address.secure ? m_stream.next_layer().StartTls(m_address.host, Then(&Connection::Upgrade)) : Upgrade();
  }

  void Upgrade() {
    // Beast would send its own name and version.
    m_stream.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& request) { request.set(boost::beast::http::field::user_agent, "Tessaroc"); }));
    m_stream.async_handshake(m_address.authority, m_address.target, Then(&Connection::OnUpgraded));
  }

  void OnUpgraded() {
    m_open = true;
    m_timer.cancel();
    Read();
    // Starts the first message that was queued before opening; OnWritten carries on with the
    // others.
    if (!m_outgoing.empty()) WriteNext();
    // Still comes before the first OnReceived, because a completion never runs inside the call
    // that started its read.
    if (const auto listener = m_listener.lock()) listener->OnOpened();
  }

  void Read() {
    m_stream.async_read_some(asio::buffer(m_buffer), std::bind_front(&Connection::OnRead, shared_from_this()));
  }

  void OnRead(error_code error, size_t count) {
    // Looked at before the other errors, because the peer's close is an orderly end with a code to
    // report, not a failure.
    if (error == websocket::error::closed) return ReportClosed();
    // Our own closing handshake takes over the reading, and reports the end.
    if (m_ended || (error == asio::error::operation_aborted && m_closing)) return;
    if (error) return Fail(error.message());
    const bool done = m_stream.is_message_done();
    // Without a listener the bytes are dropped but reading goes on, so that an abandoned
    // connection still notices the peer's close.
    if (const auto listener = m_listener.lock()) {
      const Kind kind = m_stream.got_text() ? Kind::Text : Kind::Binary;
      // The view points into the one receive buffer, which the next read overwrites; it holds only
      // during the call.
      listener->OnReceived(kind, {m_buffer.data(), count}, done);
    }
    TimeMessage(count, done);
    Read();
  }

  void TimeMessage(size_t count, bool done) {
    // A message that arrives in one piece is never timed. For a longer one, the first piece sets
    // the start and the timer.
    const bool begins = !done && m_messageStart == Clock::Duration::zero();
    if (begins) m_messageStart = Clock::Monotonic();
    m_messageBytes = done ? 0 : m_messageBytes + count;
    // The timer may still be running; with no start time its check finds no limit and returns.
    if (done) m_messageStart = {};
    if (begins) CheckDeadline();
  }

  void ReportClosed() {
    const websocket::close_reason& peer = m_stream.reason();
    if (const auto listener = Cut()) listener->OnClosed(peer ? peer.code : kNoStatus, peer.reason.c_str());
  }

  void WriteNext() {
    // The message stays at the front until OnWritten, because the write reads from its bytes;
    // adding to the back of a deque leaves the reference valid.
    const Outgoing& next = m_outgoing.front();
    if (next.close) {
      m_closing = true;
      if (m_limits.close > Clock::Duration::zero() && m_closeBy == Clock::Duration::zero()) {
        // Counted from the moment the close has its turn, not from when it was queued, unless
        // Abandon has already set a time.
        m_closeBy = Clock::Monotonic() + m_limits.close;
      }
      CheckDeadline();
      return m_stream.async_close(*next.close, Then(&Connection::ReportClosed));
    }
    m_stream.text(next.kind == Kind::Text);
    m_stream.async_write(asio::buffer(next.bytes), std::bind_front(&Connection::OnWritten, shared_from_this()));
  }

  void OnWritten(error_code error, size_t) {
    if (m_ended) return;
    m_outgoing.pop_front();
    if (!error) return m_outgoing.empty() ? void() : WriteNext();
    // The connection is not cut here: reading goes on, so what the peer has sent can still arrive.
    m_writable = false;
    m_outgoing.clear();
    const auto listener = m_listener.lock();
    // A write aborted by the end of the connection is not told as a failed send.
    if (listener && error != asio::error::operation_aborted) listener->OnSendFailed(error.message());
  }

  asio::io_context& m_context;
  tcp::resolver m_resolver;
  // The `false` leaves out support for compressed messages.
  websocket::stream<Transport, false> m_stream;
  asio::steady_timer m_timer;
  Tessaroc::Action m_clockMoved;
  std::weak_ptr<Listener> m_listener;
  Limits m_limits;
  // For these times, zero means that none is set.
  Clock::Duration m_openBy{};
  Clock::Duration m_closeBy{};
  Clock::Duration m_messageStart{};
  uint64_t m_messageBytes = 0;
  Address m_address;
  std::deque<Outgoing> m_outgoing;
  std::mutex m_outboxMutex;  ///< Guards the outbox, the one member that other threads touch.
  std::deque<Outgoing> m_outbox;
  std::array<uint8_t, 16384> m_buffer;
  bool m_open = false;
  // False once a close is queued or a write has failed; m_closeQueued tells the two apart.
  bool m_writable = true;
  bool m_closing = false;
  bool m_closeQueued = false;
  bool m_abandoned = false;
  bool m_ended = false;
  // Held from Abandon to Cut, so that the I/O thread does not stop in the middle of the closing
  // handshake.
  std::shared_ptr<void> m_stopDelay;
};

WebSocket::WebSocket(std::string address, std::weak_ptr<Listener> listener, Limits limits) {
  const std::shared_ptr<asio::io_context> context = Detail::IoContext();
  m_context = context;
  m_connection = std::make_shared<Connection>(*context, std::move(listener), limits);
  // Taken here, so the time that the posted Connect waits for its turn counts too.
  const Clock::Duration openBy =
      limits.open > Clock::Duration::zero() ? Clock::Monotonic() + limits.open : Clock::Duration::zero();
  asio::post(*context, std::bind_front(&Connection::Connect, m_connection, std::move(address), openBy));
}

WebSocket::~WebSocket() {
  asio::io_context& context = m_connection->Context();
  // A thread that has stopped runs nothing more, and would wait for nothing.
  std::shared_ptr<void> stopDelay = context.stopped() ? nullptr : Detail::DelayStop();
  asio::post(context, std::bind_front(&Connection::Abandon, std::move(m_connection), std::move(stopDelay)));
}

void WebSocket::Send(Kind kind, Tessaroc::Bytes message) { m_connection->Post({kind, std::move(message)}); }

void WebSocket::Close(uint16_t code, std::string reason) {
  reason.resize(std::min(reason.size(), websocket::reason_string::static_capacity));
  const Connection::Outgoing close{.close = websocket::close_reason(websocket::close_code{code}, reason)};
  // Goes through the same outbox as messages, so those sent earlier from this thread are written
  // before the close.
  m_connection->Post(close);
}

void WebSocket::Post(Tessaroc::Action work) {
  // The lambda owns the work, which may run after the caller has returned.
  asio::post(*Detail::IoContext(), [work = std::move(work)] { work(); });
}

}  // namespace Host
