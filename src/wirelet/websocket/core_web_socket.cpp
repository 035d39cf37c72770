/*
 * Runs one client connection at a time and lets the socket connect again after it closes. The
 * Connection hears from the wire, joins message pieces and passes each piece of news to a Handle
 * method, on the thread chosen when the connection was made. m_mutex guards the state, the
 * connection and the waiting messages; it is released before events are raised, because listeners
 * may call back into the socket.
 */
#include "wirelet/websocket/core_web_socket.h"

#include <atomic>

#include "base/global.h"
#include "host/system/console.h"
#include "host/system/main_thread.h"

namespace Tessaroc::MorvaWebSocket::Runtime::NoWebGL {
namespace {

// The opening and a message in pieces take as long as the HTTP clients wait for an answer, the latter a second more
// for each 4 KiB; a peer has 5 s to answer our close.
constexpr Host::WebSocket::Limits kLimits{
    .open = std::chrono::seconds(15), .message = std::chrono::seconds(15), .close = std::chrono::seconds(5)};

struct Settings {
  std::atomic<bool> runOnMainThread = false;
};

}  // namespace

/// One connection of the socket. It joins the pieces of messages, and hands its news to the right thread.
class WebSocket::Connection final : public Host::WebSocket::Listener, public std::enable_shared_from_this<Connection> {
 public:
  // Held weakly, so a connection does not keep its socket alive.
  explicit Connection(std::weak_ptr<WebSocket> owner) : m_owner(std::move(owner)) {}

  /// On the thread that is told.
  void Mute() { m_owner.reset(); }

  // Filled in after construction, because the wire needs the shared pointer to this listener.
  std::optional<Host::WebSocket> wire;

 private:
  void OnOpened() override {
    Deliver([](WebSocket& socket) { socket.HandleOpened(); });
  }

  void OnReceived(Kind kind, ByteView bytes, bool endOfMessage) override {
    Append(m_message, bytes);
    if (!endOfMessage) return;
    // Pieces of 3000 and 1000 bytes become one message of 4000. The exchange leaves the buffer
    // empty for the next message.
    MessageEventArgs message{kind == Kind::Text ? Opcode::Text : Opcode::Binary, std::exchange(m_message, {})};
    Deliver([message = std::move(message)](WebSocket& socket) { socket.HandleMessage(message); });
  }

  void OnSendFailed(const std::string& error) override {
    Deliver([error](WebSocket& socket) { socket.Raise(ErrorEventArgs{error}); });
  }

  void OnCloseReceived() override {
    Deliver([](WebSocket& socket) { socket.HandleCloseReceived(); });
  }

  void OnClosed(uint16_t code, const std::string& reason) override {
    Deliver([code, reason](WebSocket& socket) { socket.HandleClosed({code, reason}, /*failed=*/false); });
  }

  void OnFailed(const std::string& error) override {
    Deliver([error](WebSocket& socket) { socket.HandleFailure(error); });
  }

  // The owner is looked up when the step runs, not when it is posted. News still queued when the
  // connection is muted or the socket is released is therefore dropped.
  void Deliver(auto step) {
    auto deliver = [weak = weak_from_this(), step = std::move(step)] {
      const std::shared_ptr<Connection> self = weak.lock();
      const std::shared_ptr<WebSocket> socket = self ? self->m_owner.lock() : nullptr;
      if (socket) step(*socket);
    };
    m_onMainThread ? Host::MainThread::Post(std::move(deliver)) : deliver();
  }

  std::weak_ptr<WebSocket> m_owner;
  // Fixed for the connection's life, so a later change of the setting cannot split its events
  // between two threads.
  const bool m_onMainThread = Global<Settings>().runOnMainThread;
  Bytes m_message;
};

std::shared_ptr<WebSocket> WebSocket::Create(std::string address) {
  return std::shared_ptr<WebSocket>(new WebSocket(std::move(address)));
}

void WebSocket::SetRunOnMainThread(bool runOnMainThread) { Global<Settings>().runOnMainThread = runOnMainThread; }

void WebSocket::ConnectAsync() {
  std::unique_lock lock(m_mutex);
  if (m_connection) {
    // Raise runs the listeners inside this call, and they would deadlock on the mutex if they used
    // the socket while it was held.
    lock.unlock();
    return Raise(ErrorEventArgs{"socket is busy."});
  }
  m_state = WebSocketState::Connecting;
  ++m_closeEventsToCome;
  m_connection = std::make_shared<Connection>(weak_from_this());
  // Still under the lock, so HandleOpened on another thread cannot reach for the wire before it is
  // set.
  m_connection->wire.emplace(m_address, m_connection, kLimits);
}

void WebSocket::CloseAsync() {
  const std::lock_guard lock(m_mutex);
  // Also refused while connecting: a connection can be closed from here only once it is open.
  // RaiseLater just posts, so it may be called under the lock.
  if (m_state != WebSocketState::Open) return RaiseLater("the socket is not open");
  m_state = WebSocketState::Closing;
  m_connection->wire->Close(static_cast<uint16_t>(CloseStatusCode::Normal), "Normal Closure");
}

void WebSocket::Send(Kind kind, Bytes message) {
  const std::lock_guard lock(m_mutex);
  if (m_state == WebSocketState::Open) {
    m_connection->wire->Send(kind, std::move(message));
  } else if (m_state == WebSocketState::Closing) {
    RaiseLater("the socket is closing");
  } else {
    // Connecting or closed. HandleClosed leaves this list alone, so messages that waited for a
    // failed connection go out on the next one that opens.
    m_waiting.emplace_back(kind, std::move(message));
  }
}

void WebSocket::RaiseLater(std::string error) {
  Action raise = [weak = weak_from_this(), error = std::move(error)] {
    const std::shared_ptr<WebSocket> self = weak.lock();
    if (self) Host::Console::Guard([&] { self->Raise(ErrorEventArgs{error}); });
  };
  if (Global<Settings>().runOnMainThread) return Host::MainThread::Post(std::move(raise));
  Host::WebSocket::Post(std::move(raise));
}

std::string WebSocket::Address() const {
  const std::lock_guard lock(m_mutex);
  return m_address;
}

void WebSocket::SetAddress(std::string address) {
  const std::lock_guard lock(m_mutex);
  m_address = std::move(address);
}

WebSocketState WebSocket::ReadyState() const {
  const std::lock_guard lock(m_mutex);
  return m_state;
}

bool WebSocket::IsIdle() const {
  const std::lock_guard lock(m_mutex);
  // Stays above zero while close listeners run. If one of them reconnects, the count goes from 1
  // to 2 and then back to 1, so the socket does not look idle in between.
  return m_closeEventsToCome == 0;
}

void WebSocket::HandleOpened() {
  {
    const std::lock_guard lock(m_mutex);
    m_state = WebSocketState::Open;
    // Sent under the same lock that sets Open, so a Send from another thread cannot overtake the
    // messages that waited.
    for (auto& [kind, message] : std::exchange(m_waiting, {})) m_connection->wire->Send(kind, std::move(message));
  }
  Host::Console::Guard([&] { Raise(OpenEventArgs{}); });
}

void WebSocket::HandleCloseReceived() {
  const std::lock_guard lock(m_mutex);
  // A close that we started has already set Closing. From here on, Send reports an error instead
  // of passing messages to the wire.
  if (m_state == WebSocketState::Open) m_state = WebSocketState::Closing;
}

void WebSocket::HandleMessage(const MessageEventArgs& message) {
  try {
    // Not guarded like the other events, so that a listener's exception gets here and ends the
    // connection with an error event and then a close event with code 1006.
    Raise(message);
  } catch (const std::exception& error) {
    HandleFailure(error.what());
  }
}

void WebSocket::HandleFailure(const std::string& error) {
  HandleClosed({CloseStatusCode::Abnormal, error}, /*failed=*/true);
}

void WebSocket::HandleClosed(const CloseEventArgs& close, bool failed) {
  // Ready for a new connection before the events, so that their listeners may start one.
  std::unique_lock lock(m_mutex);
  m_state = WebSocketState::Closed;
  // Muting cuts off steps already posted and callbacks still to come from this connection.
  // Otherwise a later OnClosed, say after a listener's exception, would get here again and find
  // m_connection null or belonging to a new connection.
  m_connection->Mute();
  m_connection.reset();
  lock.unlock();

  if (failed) Host::Console::Guard([&] { Raise(ErrorEventArgs{close.Reason}); });
  Host::Console::Guard([&] { Raise(close); });
  lock.lock();
  --m_closeEventsToCome;
}

}  // namespace Tessaroc::MorvaWebSocket::Runtime::NoWebGL
