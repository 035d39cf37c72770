#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "host/net/web_socket.h"
#include "wirelet/websocket/i_web_socket.h"

namespace Tessaroc::MorvaWebSocket::Runtime::NoWebGL {

/// The core socket, for any thread. It raises its events on the I/O thread, which a listener should not hold up. An
/// exception from a message listener ends the connection.
class WebSocket final : public IWebSocket, public std::enable_shared_from_this<WebSocket> {
 public:
  static std::shared_ptr<WebSocket> Create(std::string address);

  /// Makes the connections that start from now on, and the calls that fail from now on, raise their events on the main
  /// thread, as posted work.
  static void SetRunOnMainThread(bool runOnMainThread);

  /// A connection fails like any other when it is not open 15 s later, on the host's clock, when a message in pieces
  /// takes longer than 15 s and a second for each 4 KiB, and when the peer has not answered our close after 5 s.
  void ConnectAsync() override;
  void CloseAsync() override;
  void SendAsync(Bytes bytes) override { Send(Kind::Binary, std::move(bytes)); }
  void SendAsync(std::string_view text) override { Send(Kind::Text, ToBytes(text)); }
  std::string Address() const override;
  WebSocketState ReadyState() const override;

  /// For the next connection.
  void SetAddress(std::string address);

  /// There is no connection, and no close event is still to come.
  bool IsIdle() const;

 private:
  using Kind = Host::WebSocket::Kind;
  class Connection;

  explicit WebSocket(std::string address) : m_address(std::move(address)) {}

  void Send(Kind kind, Bytes message);
  /// As the connection's events come: on the I/O thread, or posted to the main thread.
  void RaiseLater(std::string error);
  void HandleOpened();
  void HandleCloseReceived();
  void HandleMessage(const MessageEventArgs& message);
  void HandleFailure(const std::string& error);
  void HandleClosed(const CloseEventArgs& close, bool failed);

  mutable std::mutex m_mutex;
  std::string m_address;
  std::shared_ptr<Connection> m_connection;
  WebSocketState m_state = WebSocketState::Closed;
  std::vector<std::pair<Kind, Bytes>> m_waiting;
  int m_closeEventsToCome = 0;
};

}  // namespace Tessaroc::MorvaWebSocket::Runtime::NoWebGL
