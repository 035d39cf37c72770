#pragma once

#include <deque>
#include <map>

#include "host/scene/routine.h"
#include "wirelet/codec/handler_tables.h"
#include "wirelet/codec/sent_packets.h"
#include "wirelet/stream/gate_handshake.h"
#include "wirelet/stream/session_owner.h"
#include "wirelet/stream/wirelet_msg_processor.h"

namespace WireletHelper {

class PacketBuilder;

/// Takes a reply with the metadata of its packet, when that had any.
using DelegateResponseMetadataHandler = Delegate<void(const Message&, const std::optional<TextMap>& metadata)>;

/// Answers true to drop a packet that has timed out instead of resending it.
using RetrySendProtoFilter = Delegate<bool(const std::vector<RawProto>& protos)>;

/// Requests, replies and pushes over TCP or KCP. The game calls Update once a frame; every callback runs inside it, and
/// an exception from one leaves it.
class WireletClient final : public SessionOwner {
 public:
  WireletClient() = default;
  ~WireletClient() { m_resend.Stop(); }

  /// With `enableQueue`, each Update sends one packet of up to `batchLimit` messages. A client that connects without an
  /// Init uses TCP, WaitFrame and no batches.
  void Init(bool enableQueue, int batchLimit = 1, TransProtocolType protocolType = TransProtocolType::TCP,
            SessionSendMode sendMode = SessionSendMode::WaitFrame);

  void StartConnect(const std::string& host, int port, Action onConnected = {}, Action onConnectFailed = {});

  /// Connects and shakes hands with the gate; messages still queued are dropped. Without a cookie, the one from the
  /// last accepted handshake is sent. A gate that has not answered 15 s after the connection was made, on the host's
  /// clock, fails the handshake with ConnectError and a text that names it; a later answer is not heard. Throws
  /// ArgumentError when `metadata` repeats one of the gate's keys.
  void StartConnectGate(const std::string& host, int port, const std::string& version, const std::string& channel,
                        const std::string& gateEntry, Action onHandShakeSuccess,
                        DelegateHandShakeResp onHandShakeFailed, const TextMap& metadata = {},
                        const std::string& stickinessCookie = {},
                        std::shared_ptr<const msg::Handshake> handshakeReq = {});

  /// Closes without an event, ends a resend, and drops the cookie, the connect callbacks and all listeners but those of
  /// Evt_RetryCancel. The client can connect again.
  void Dispose();

  /// Queues a message, or drops it with a warning while there is no connection or the gate has not accepted it. One
  /// with metadata travels alone.
  void SendMessage(const Message& message, MessageHandler handler = {}, TextMap metadata = {});
  void SendMessageHandleMetadata(const Message& message, DelegateResponseMetadataHandler handler,
                                 TextMap metadata = {});

  void Update();

  /// Drops what is queued or awaits a reply. The handlers of messages already sent stay.
  void ClearMsgQueue();

  /// For every message of that full name, replies included.
  void RegisterMessageHandler(const std::string& uri, MessageHandler handler) { m_pushHandlers.Add(uri, handler); }
  void RemoveMessageHandler(const std::string& uri, const MessageHandler& handler) {
    m_pushHandlers.Remove(uri, handler);
  }

  /// When the oldest packet is unanswered after `retryInterval` seconds, all other traffic is dropped, `connectHandler`
  /// is asked to reconnect this client, and the packet is then sent again.
  void EnableRetrySend(Action connectHandler, RetrySendProtoFilter retryFilter, int retryMaxTime, double retryInterval);
  /// A resend that is under way goes on.
  void DisableSendRetry() { m_retry = {.maxTimes = 0}; }

  /// Every packet then carries these.
  void SetVmsMetadata(const std::string& version, const std::string& channel, const std::string& language = {},
                      const std::string& clientId = {});
  /// Messages queued under the other form wait until it is back.
  void SetProtoPacketType(ProtoPacketType packetType) { m_packetType = packetType; }
  void SetProtoLogFilter(MessageUriFilter logFilter) { m_protoLogFilter = std::move(logFilter); }

  using SessionOwner::SessionId;
  ProtoPacketType PacketType() const { return m_packetType; }
  bool EnableBatchRequest() const { return m_enableBatchRequest; }
  int MaxBatchCount() const { return m_maxBatchCount; }
  bool UseGate() const { return m_useGate; }
  bool HandShakeComplete() const { return m_handShakeComplete; }
  bool GateConnected() const { return m_useGate && Connected() && m_handShakeComplete; }
  bool EnableRetryRequest() const { return m_retry.enabled; }
  int RetryRequestMaxTimes() const { return m_retry.maxTimes; }
  double RetryRequestInterval() const { return m_retry.interval; }

  // For the message processor, not for the game.
  /// Parses one message, its layers stripped, for its handlers, and then raises Evt_RecvMsg with it.
  void RecvMsg(int32_t sequenceId, const std::string& passthrough, const std::string& uri, ByteView msgData);
  /// After the last message of a packet: drops the plain reply handlers that it left unanswered, ends the wait for
  /// it, and raises Evt_RecvPackFinish.
  void FinishRecvSequence(int32_t sequenceId);
  /// The packet metadata that the replies of that packet carry to their handlers. A later table replaces it.
  void AddResponseMetadata(int32_t sequenceId, TextMap metadata) {
    m_responseMetadata.insert_or_assign(sequenceId, std::move(metadata));
  }
  void RemoveResponseMetadata(int32_t sequenceId) { m_responseMetadata.erase(sequenceId); }

  bool EnableProtoLog = true;
  bool EnableCheckMetadataVersion = false;
  bool EnableCheckWendrilIdInErrorResponse = false;

  /// After the handlers, for every message, parsed or not.
  Tessaroc::Event<DelegateRecvProto> Evt_RecvMsg;
  Tessaroc::Event<DelegateRecvPacketFinish> Evt_RecvPackFinish;
  Tessaroc::Event<void()> Evt_Update;
  /// With "Active", "Passive" or "Exception".
  Tessaroc::Event<void(const std::string& reason)> Evt_Disconnect;
  /// A packet has been resent as often as allowed, and is given up.
  Tessaroc::Event<void()> Evt_RetryCancel;

 private:
  friend class WireletMsgProcessor;
  using Queue = std::deque<RawProto>;

  struct RetrySettings {
    bool enabled = false;
    Action connectHandler;
    RetrySendProtoFilter filter;
    int maxTimes = 1;
    double interval = 0;
  };

  // wirelet_client.cpp
  bool Open(const std::string& host, int port);
  void OnConnectSuccess() override;
  void OnConnectFailed() override;
  void OnDisconnect(Session::SessionCloseReason reason) override;
  void SendHandShake();
  void RecvHandShakeResp(const Message& message, const std::optional<TextMap>& metadata);
  void CheckHandShake();

  // wirelet_client_traffic.cpp
  bool CanSend() const;
  const std::string& Enqueue(const Message& message, TextMap metadata);
  Queue& CurrentQueue() { return m_queues[m_packetType == ProtoPacketType::TypeLengthValue]; }
  void DropQueuedMessages();
  void SendQueued();
  void SendPacket(Queue& queue, int maxCount);
  void Transmit(PacketBuilder& packet);
  void LogSent(const ProtoRequest& request) const;
  bool LogsTraffic(const std::string& name, Tessaroc::LoggerModule::Runtime::Level level) const;
  void RecvMsg(const ReceivedMessage& received);
  void CallHandlers(const ReceivedMessage& received, const Message& message);

  // wirelet_client_resend.cpp
  Host::Clock::Date NewDeadline() const;
  void CheckWaitingRequest();
  void GiveUp(const ProtoRequest& request);
  Host::Routine TryResendRequest(std::shared_ptr<ProtoRequest> request);
  Host::Routine WaitReconnection() const;
  void Resend(std::shared_ptr<ProtoRequest> request);

  ProtoPacketType m_packetType = ProtoPacketType::RawPacket;
  bool m_enableBatchRequest = false;
  int m_maxBatchCount = 1;
  TextMap m_vmsMeta;
  MessageUriFilter m_protoLogFilter;

  Action m_connectSuccessHandler;
  Action m_connectFailedHandler;
  Action m_handShakeSuccessHandler;
  DelegateHandShakeResp m_handShakeFailedHandler;
  bool m_useGate = false;
  bool m_handShakeComplete = false;
  TextMap m_handShakeMetaData;
  std::shared_ptr<const msg::Handshake> m_handShakeReq;
  std::string m_stickinessCookie;
  std::string m_gateAddress;
  std::string m_handShakePassthrough;
  Host::Clock::Duration m_handShakeDue{};  ///< Zero while no answer is awaited.

  Queue m_queues[2];  // One for each packet form.
  PushHandlers<> m_pushHandlers;
  ReplyHandlers<MessageHandler> m_replyHandlers;
  ReplyHandlers<DelegateResponseMetadataHandler> m_metadataHandlers;
  SentPackets m_sentPackets;
  std::deque<std::shared_ptr<ProtoRequest>> m_waitingRequests;
  std::map<int32_t, TextMap> m_responseMetadata;  ///< Of the packets being dispatched.

  RetrySettings m_retry;
  Host::RoutineHandle m_resend;
};

}  // namespace WireletHelper
