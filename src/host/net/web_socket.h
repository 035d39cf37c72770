#pragma once

#include <memory>
#include <string>

#include "base/bytes.h"
#include "base/delegate.h"
#include "host/net/pace.h"

namespace Host {

/// One client connection to a ws:// or wss:// address, usable from any thread. It verifies TLS and answers pings.
/// Destroying it closes the connection as the protocol asks, by the close limit or else within 5 s, or cuts one that is
/// not open yet; the application's end waits for that close.
class WebSocket {
 public:
  enum class Kind { Text, Binary };

  /// Called on the I/O thread, never from inside a call to the socket. A call that is under way may still arrive after
  /// the socket was destroyed.
  class Listener {
   public:
    virtual void OnOpened() = 0;
    /// The next piece of a message.
    virtual void OnReceived(Kind kind, Tessaroc::ByteView bytes, bool endOfMessage) = 0;
    /// Nothing more is sent, but receiving goes on.
    virtual void OnSendFailed(const std::string& error) = 0;
    /// The peer's close has come, whoever began the closing handshake; the end follows.
    virtual void OnCloseReceived() = 0;

    // One of these two is the last call.
    virtual void OnClosed(uint16_t code, const std::string& reason) = 0;
    virtual void OnFailed(const std::string& error) = 0;

   protected:
    ~Listener() = default;
  };

  /// Time limits on the host's clock; zero waits for ever. Passing one fails the connection. Pings neither count as a
  /// message nor put off a limit.
  struct Limits {
    Clock::Duration open{};     ///< From the construction, until the connection is open.
    Clock::Duration message{};  ///< For a message in pieces, from its first; a second more for each kSlowestPace bytes.
    Clock::Duration close{};    ///< For the closing handshake, from the sending of our close.
  };

  /// Starts connecting. A bad address is reported like any other failure.
  WebSocket(std::string address, std::weak_ptr<Listener> listener, Limits limits);
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;
  ~WebSocket();

  /// Sends one whole message, after those given before and once the connection is open.
  void Send(Kind kind, Tessaroc::Bytes message);

  /// Starts the closing handshake, after the messages given before. The reason is cut at 123 bytes.
  void Close(uint16_t code, std::string reason);

  /// Runs `work` on the I/O thread, where the listeners are called. Any thread.
  static void Post(Tessaroc::Action work);

 private:
  class Connection;

  std::shared_ptr<void> m_context;
  std::shared_ptr<Connection> m_connection;
};

}  // namespace Host
