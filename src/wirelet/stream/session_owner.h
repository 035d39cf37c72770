#pragma once

#include <memory>

#include "core/logging/logger.h"
#include "wirelet/session/message_processor.h"
#include "wirelet/session/session_types.h"

namespace WireletHelper {

namespace Session {
class ISessionClient;
}

/// What the stream client and the raw-bytes client share: one current session, and listening for its events alone.
/// Main thread only. Any callback may reconnect, dispose or destroy the client.
class SessionOwner : public Tessaroc::Trackable {
 public:
  TransProtocolType ProtocolType() const { return m_protocolType; }
  SessionSendMode SendMode() const { return m_sendMode; }
  /// For the next session. Connecting a client that has had no Init resets it.
  void SetSendMode(SessionSendMode sendMode) { m_sendMode = sendMode; }
  bool Inited() const { return m_inited; }

  /// Follows the socket, so it may change before the callback comes.
  bool Connected() const;

  /// The event comes with the next Update. Does nothing while connecting.
  void Disconnect();

 protected:
  static constexpr Tessaroc::LazyLogger<"WireletClient"> kLog{};

  SessionOwner();
  ~SessionOwner();

  /// 0 without a session.
  uint64_t SessionId() const;

  void InitTransport(TransProtocolType protocolType, SessionSendMode sendMode);

  /// Replaces the session, whose connection ends without an event. False for an unknown transport.
  bool OpenSession(std::shared_ptr<IMessageProcessor> processor, const std::string& host, int port);
  void DisposeSession();

  /// False when a callback has destroyed the client.
  [[nodiscard]] bool UpdateSession();
  /// Warns when it is not.
  bool CheckConnected() const;
  void SendFrame(Bytes payload);
  void ClearSessionQueues();

 private:
  virtual void OnConnectSuccess() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnDisconnect(Session::SessionCloseReason reason) = 0;

  void HearConnectSuccess(uint64_t sessionId);
  void HearConnectFailed(uint64_t sessionId);
  void HearDisconnect(uint64_t sessionId, Session::SessionCloseReason reason);
  void AddSessionEventListener();
  void RemoveSessionEventListener();

  TransProtocolType m_protocolType = TransProtocolType::TCP;
  SessionSendMode m_sendMode = SessionSendMode::WaitFrame;
  bool m_inited = false;
  std::unique_ptr<Session::ISessionClient> m_session;
};

}  // namespace WireletHelper
