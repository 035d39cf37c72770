#pragma once

#include <variant>

#include "base/locked_queue.h"
#include "host/scene/component.h"
#include "wirelet/websocket/core_web_socket.h"

namespace Tessaroc::MorvaWebSocket::Runtime {

/// A socket that stands in front of a core socket, and is the sender of that one's events.
class WebSocketFront : public IWebSocket, public std::enable_shared_from_this<WebSocketFront> {
 public:
  void ConnectAsync() override { std::shared_ptr(m_core)->ConnectAsync(); }
  void CloseAsync() final { std::shared_ptr(m_core)->CloseAsync(); }
  void SendAsync(Bytes bytes) final { m_core->SendAsync(std::move(bytes)); }
  void SendAsync(std::string_view text) final { m_core->SendAsync(text); }
  std::string Address() const final { return m_core->Address(); }
  WebSocketState ReadyState() const final { return m_core->ReadyState(); }

 protected:
  explicit WebSocketFront(std::string address) : m_core(NoWebGL::WebSocket::Create(std::move(address))) {}

  /// Calls `hear(record)` for each event of the core socket, with this one held alive.
  void Listen(auto hear) {
    const auto listener = [hear](IWebSocket&, const auto& args) { hear(args); };
    m_core->OnOpen.Add({weak_from_this(), listener});
    m_core->OnClose.Add({weak_from_this(), listener});
    m_core->OnError.Add({weak_from_this(), listener});
    m_core->OnMessage.Add({weak_from_this(), listener});
  }

  const std::shared_ptr<NoWebGL::WebSocket> m_core;
};

namespace Uniform {

/// Raises each event at once, on the core socket's thread. Any thread.
class WebSocket final : public WebSocketFront {
 public:
  static std::shared_ptr<WebSocket> Create(std::string address);

 private:
  using WebSocketFront::WebSocketFront;
};

}  // namespace Uniform

/// Queues its events until the WebSocketManager raises them in a frame. Main thread only.
class WebSocket final : public WebSocketFront {
 public:
  static std::shared_ptr<WebSocket> Create(std::string address);

  void ConnectAsync() override;

  /// For the manager. An exception from a listener leaves the remaining events for the next call.
  void Update();
  /// Nothing will happen until it connects again.
  bool IsAtRest() const { return m_core->IsIdle() && m_events.Size() == 0; }

 private:
  using WebSocketFront::WebSocketFront;

  LockedQueue<std::variant<OpenEventArgs, CloseEventArgs, ErrorEventArgs, MessageEventArgs>> m_events;
};

/// Updates the main-thread sockets every frame, and once a minute forgets those that are at rest. It keeps none alive.
class WebSocketManager final : public Host::Component {
 public:
  /// Lives on an object that is kept across scene loads.
  static WebSocketManager& Instance();

  /// A socket is listed once.
  void Add(const std::shared_ptr<WebSocket>& socket);
  size_t Count() const { return m_sockets.size(); }

 private:
  void OnCreate() override;
  void OnUpdate() override;

  std::vector<std::weak_ptr<WebSocket>> m_sockets;
  std::vector<std::weak_ptr<WebSocket>> m_snapshot;
  double m_clearCheckTimeStamp = 0;
};

}  // namespace Tessaroc::MorvaWebSocket::Runtime
