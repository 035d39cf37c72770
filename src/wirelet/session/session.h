#pragma once

#include <deque>
#include <variant>

#include "base/locked_queue.h"
#include "wirelet/session/link.h"

namespace WireletHelper::Session {

/// One connection to one server. It reports through the messenger ids of SessionEventDef, and only from Update. Main
/// thread only.
class ISessionClient {
 public:
  /// Closes without an event. It may be destroyed from inside its Update.
  virtual ~ISessionClient() = default;

  virtual uint64_t SessionId() const = 0;
  /// Follows the socket, so it may change before the event comes.
  virtual bool IsConnected() const = 0;

  virtual void Init(std::shared_ptr<IMessageProcessor> msgProcessor) = 0;
  /// Delivers events and frames. An exception from a listener or the processor leaves the rest for the next call.
  virtual void Update() = 0;
  virtual void Connect(const std::string& host, int port) = 0;
  virtual void SendMessage(Bytes data) = 0;
  /// Drops the frames that are not yet written or dispatched, but no event.
  virtual void ClearMsgQueue() = 0;
  virtual void Disconnect() = 0;
};

struct SessionUtil {
  /// Never 0.
  static uint64_t GetSessionId();
};

/// What the three sessions share.
class LinkSession : public ISessionClient, private Tessaroc::Trackable {
 public:
  ~LinkSession() override { m_link->Abandon(); }

  SessionState State() const { return m_link->State(); }

  uint64_t SessionId() const final { return m_sessionId; }
  bool IsConnected() const final { return m_link->IsConnected(); }
  void Init(std::shared_ptr<IMessageProcessor> msgProcessor) final;
  void Update() final;
  void Connect(const std::string& host, int port) final { m_link->Connect(host, port); }
  void SendMessage(Bytes data) final;
  void ClearMsgQueue() final;
  void Disconnect() final { m_link->Disconnect(); }

 protected:
  LinkSession(TransProtocolType protocol, SessionSendMode sendMode, Tessaroc::ILogger* logger);

 private:
  struct ConnectSuccessMsg {};
  struct ConnectFailedMsg {
    std::string failure;
  };
  struct DisconnectMsg {
    SessionCloseReason Reason;
  };
  using SessionEventMsg = std::variant<ConnectSuccessMsg, ConnectFailedMsg, DisconnectMsg>;

  Link::Owner LinkCallbacks();

  // These two return false when a callback has destroyed the session.
  bool UpdateEvent();
  bool UpdateRecv();
  void UpdateSend();

  const uint64_t m_sessionId = SessionUtil::GetSessionId();
  const TransProtocolType m_protocol;
  const SessionSendMode m_sendMode;
  Tessaroc::ILogger* const m_logger;
  std::shared_ptr<IMessageProcessor> m_processor;
  std::deque<Bytes> m_sendQueue;
  Tessaroc::LockedQueue<Bytes> m_recvQueue;
  Tessaroc::LockedQueue<SessionEventMsg> m_eventQueue;
  std::optional<SessionEventMsg> m_nextEvent;
  bool m_connectAnnounced = false;
  const std::shared_ptr<Link> m_link;
};

/// Writes one queued frame in each Update.
class TcpSession final : public LinkSession {
 public:
  TcpSession();
};

/// Writes each frame at once.
class TcpNoDelaySession final : public LinkSession {
 public:
  TcpNoDelaySession();
};

/// Hands one queued frame to KCP in each Update. Connecting exchanges nothing, so it succeeds without a server.
class KcpSession final : public LinkSession {
 public:
  KcpSession();
};

}  // namespace WireletHelper::Session
