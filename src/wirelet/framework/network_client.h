#pragma once

#include <boost/describe/enum.hpp>
#include <variant>

#include "base/shared_event.h"
#include "wirelet/session/link.h"

namespace Tessaroc::Framework::Network {

namespace Const = WireletHelper::Session::Const;
using IMsgProcesser = WireletHelper::IMessageProcessor;
using EConnectType = WireletHelper::TransProtocolType;
using DisconnectReason = WireletHelper::Session::SessionCloseReason;

BOOST_DEFINE_ENUM_CLASS(EOptionMsgType, Connect, Disconnect)

struct ConnectMsg {
  static constexpr EOptionMsgType Type = EOptionMsgType::Connect;

  bool Success;
  EConnectType ConnectType;
};

struct DisconnectMsg {
  static constexpr EOptionMsgType Type = EOptionMsgType::Disconnect;

  DisconnectReason Reason;
  EConnectType ConnectType;
};

using OptionMsg = std::variant<ConnectMsg, DisconnectMsg>;

/// One connection of the network module. It is used once.
class NetworkClient {
 public:
  virtual ~NetworkClient() = default;

  virtual void Connect(const std::string& host, int port) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnect() const = 0;
  virtual void SendMessage(ByteView data) = 0;
  virtual void SetMsgProcesser(std::shared_ptr<IMsgProcesser> processer) = 0;
  virtual void Update() = 0;
};

/// What the two connections share. They queue nothing, and log through the Trace.
class LinkClient : public NetworkClient {
 public:
  ~LinkClient() override { m_link->Abandon(); }

  void Connect(const std::string& host, int port) final { Hold()->Connect(host, port); }
  void Disconnect() final { Hold()->Disconnect(); }
  bool IsConnect() const final { return m_link->IsConnected(); }
  void SendMessage(ByteView data) final { Hold()->Send(data); }
  void SetMsgProcesser(std::shared_ptr<IMsgProcesser> processer) final { m_link->SetProcessor(std::move(processer)); }
  void Update() final { Hold()->Update(); }

  bool IsConnected() const { return IsConnect(); }
  bool HasEnded() const { return m_ended; }

  // Raised on whichever thread has the news.
  SharedEvent<void(const OptionMsg&)> PostOptionMsgEvent;
  SharedEvent<void(ByteView)> PostMsgEvent;

 protected:
  explicit LinkClient(EConnectType type);

 private:
  using Link = WireletHelper::Session::Link;

  /// A listener may destroy us in the middle of a call to the link.
  std::shared_ptr<Link> Hold() const { return m_link; }

  void OnConnectResult(bool success);
  void OnDisconnect(DisconnectReason reason);

  const EConnectType m_type;
  std::atomic<bool> m_ended = false;
  const std::shared_ptr<Link> m_link;
};

class TcpClient final : public LinkClient {
 public:
  TcpClient() : LinkClient(EConnectType::TCP) {}
};

class KcpClient final : public LinkClient {
 public:
  KcpClient() : LinkClient(EConnectType::KCP) {}
};

}  // namespace Tessaroc::Framework::Network
