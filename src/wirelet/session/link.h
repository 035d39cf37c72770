#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "core/logging/logger.h"
#include "host/net/socket.h"
#include "wirelet/kcp/kcp.h"
#include "wirelet/session/message_processor.h"
#include "wirelet/session/session_types.h"

namespace WireletHelper::Session {

/// One connection that carries frames, over TCP or KCP: the mechanism below the sessions and the framework's clients.
/// It never throws and is used once. Any thread.
class Link final : public Host::Socket::Listener, public std::enable_shared_from_this<Link> {
 public:
  using Level = Tessaroc::LoggerModule::Runtime::Level;

  /// Called under the link's lock, on either thread: one connect result, then frames, then at most one disconnect.
  struct Owner {
    std::function<void(bool success)> onConnectResult;
    /// The payload lives only as long as the call.
    std::function<void(ByteView payload)> onFrame;
    std::function<void(SessionCloseReason reason)> onDisconnect;
    std::function<void(Level level, const std::string& line)> onLog;
  };

  /// The owner's wording. The first two are given the host, the port, and the first address or the error; the others
  /// only the error.
  struct Texts {
    std::string_view connecting;
    std::string_view cannotConnect;
    std::string_view connectFailed;
    std::string_view receiveFailed;
    std::string_view cannotSend;
    std::string_view sendFailed;
    std::string_view cannotSendDatagram;
  };

  Link(TransProtocolType protocol, const Texts& texts, Owner owner)
      : m_protocol(protocol), m_texts(texts), m_owner(std::move(owner)) {}

  SessionState State() const { return m_state; }
  bool IsConnected() const { return m_state == SessionState::Connected; }

  void SetProcessor(std::shared_ptr<IMessageProcessor> processor);

  /// Resolves the name on the calling thread.
  void Connect(const std::string& host, int port);

  /// Why the connect failed, with the address: for the owner, once it has heard of the failure.
  std::string ConnectFailure() const;

  /// For one thread at a time. Over KCP, a frame that meets a full window is dropped without a word.
  void Send(ByteView payload);

  /// Drives KCP's timers.
  void Update();

  /// Does nothing unless connected.
  void Disconnect();

  /// Closes without a word. On return the owner and the processor are not in use, and are never used again.
  void Abandon();

 private:
  void OnConnected() override;
  void OnConnectFailed(const std::string& error) override;
  void OnReceived(ByteView bytes) override;
  void OnReceiveFailed(const std::string& error) override;
  void OnSendFailed(const std::string& error) override;

  void Open(const std::string& host, int port);
  void SendThroughKcp(ByteView frame);
  void SendDatagram(ByteView datagram);
  /// Returns how many bytes were taken.
  size_t CutFrames(ByteView bytes);
  void KeepUncut(size_t consumed);
  IMessageProcessor& Processor() const;
  void Fail(std::string_view text, const std::string& error);
  void Close(SessionCloseReason reason);
  void Log(Level level, std::string_view format, const auto&... args);

  const TransProtocolType m_protocol;
  const Texts m_texts;
  const Owner m_owner;
  std::atomic<SessionState> m_state = SessionState::NotConnect;

  mutable std::recursive_mutex m_mutex;
  bool m_abandoned = false;
  std::string m_address;
  std::string m_connectFailure;
  std::shared_ptr<IMessageProcessor> m_processor;
  std::shared_ptr<Host::Socket> m_socket;
  bool m_closed = false;
  ByteStream m_received;
  ByteStream m_frameToSend;
  std::optional<Kcp> m_kcp;
  uint32_t m_nextUpdateTime = 0;
};

}  // namespace WireletHelper::Session
