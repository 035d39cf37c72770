/*
 * Carries messages between the callers and the connection. Sending only queues a message and
 * stores its handler under the message's passthrough; Update later packs the queue into packets,
 * and each packet's request stays in m_waitingRequests until FinishRecvSequence or a clearing
 * removes it. A received message is parsed, given to the handlers and then reported through
 * Evt_RecvMsg. Handlers and listeners may end the client, so a LifeToken is tested before members
 * are used after them.
 */
#include "wirelet/codec/packet_builder.h"
#include "wirelet/stream/wirelet_client.h"

namespace WireletHelper {
namespace {

using Tessaroc::Format;
using Tessaroc::LifeToken;
using Tessaroc::LoggerModule::Runtime::Level;

}  // namespace

// When CanSend refuses, the message and its handler are both dropped and the handler is not
// called. The passthrough that Enqueue returns refers into the queue, so it must be used before
// the message leaves it.
void WireletClient::SendMessage(const Message& message, MessageHandler handler, TextMap metadata) {
  if (CanSend()) m_replyHandlers.Add(Enqueue(message, std::move(metadata)), std::move(handler));
}

void WireletClient::SendMessageHandleMetadata(const Message& message, DelegateResponseMetadataHandler handler,
                                              TextMap metadata) {
  if (CanSend()) m_metadataHandlers.Add(Enqueue(message, std::move(metadata)), std::move(handler));
}

bool WireletClient::CanSend() const {
  if (!CheckConnected()) return false;
  if (!m_useGate || m_handShakeComplete) return IsKnown(m_packetType);
  kLog->Warn("handshake is not completed, send message canceled!");
  return false;
}

/// Returns the message's passthrough.
const std::string& WireletClient::Enqueue(const Message& message, TextMap metadata) {
  return CurrentQueue().emplace_back(WireletUtil::Instance().GetRawProto(message, std::move(metadata))).Passthrough;
}

void WireletClient::Update() {
  SendQueued();
  // What was queued since the last call is sent before this test, so a false result skips the
  // handshake, the resend check and Evt_Update, but not the sending.
  if (!UpdateSession()) return;
  const LifeToken life = Life();
  CheckHandShake();
  if (life) CheckWaitingRequest();
  if (life) Evt_Update();
}

void WireletClient::DropQueuedMessages() {
  for (Queue& queue : m_queues) {
    for (const RawProto& proto : queue) {
      // The handlers are taken out and discarded uncalled, since a message that is never sent gets
      // no answer.
      m_replyHandlers.Take(proto.Passthrough);
      m_metadataHandlers.Take(proto.Passthrough);
    }
    queue.clear();
  }
}

// Only the handlers of messages still queued are taken here. Those of messages already sent are
// left, so that the answer to a resent request can still reach its handler.
void WireletClient::ClearMsgQueue() {
  DropQueuedMessages();
  m_sentPackets.Clear();
  for (auto& request : m_waitingRequests) WireletUtil::Instance().RecycleProtoRequest(std::move(request));
  m_waitingRequests.clear();
  ClearSessionQueues();
}

void WireletClient::SendQueued() {
  Queue& queue = CurrentQueue();
  if (queue.empty() || !Connected() || !IsKnown(m_packetType)) return;
  // One packet per call in batch mode; what does not fit waits for the next Update. Without
  // batching, five queued messages leave as five packets in this call.
  if (m_enableBatchRequest) return SendPacket(queue, m_maxBatchCount);
  while (!queue.empty()) SendPacket(queue, 1);
}

// The queue must not be empty, since its front is read at once. The request is listed as waiting
// before the packet is transmitted, and gets a deadline only for a positive retry interval;
// without one it never times out.
void WireletClient::SendPacket(Queue& queue, int maxCount) {
  PacketBuilder packet(m_packetType);
  RequestBatchRecord& record = m_sentPackets.Add(packet.SequenceId());
  const std::shared_ptr<ProtoRequest> request =
      m_waitingRequests.emplace_back(WireletUtil::Instance().GetProtoRequest());
  request->SequenceID = packet.SequenceId();
  if (m_retry.interval > 0) request->Deadline = NewDeadline();

  // Metadata belongs to the whole packet, so a message that has some travels alone. If a, b, c and
  // d are queued and only c has metadata, the packets are a with b, then c, then d, given room for
  // two.
  const bool alone = !queue.front().Metadata.empty();
  packet.AddMetadata(queue.front().Metadata);
  do {
    const RawProto& proto = request->Protos.emplace_back(std::move(queue.front()));
    queue.pop_front();
    packet.Add(proto);
    record.Requests.Set(proto.Passthrough, proto.MsgName);
  } while (!alone && !queue.empty() && queue.front().Metadata.empty() && packet.HasRoomFor(queue.front(), maxCount));

  packet.AddLayerMarkers();
  Transmit(packet);
  LogSent(*request);
}

void WireletClient::Transmit(PacketBuilder& packet) {
  // Done here so that first sends and resends both carry m_vmsMeta.
  packet.AddMetadata(m_vmsMeta);
  if (std::optional<Bytes> bytes = packet.Write()) SendFrame(std::move(*bytes));
}

void WireletClient::LogSent(const ProtoRequest& request) const {
  // Both formats get the same arguments; the second merely leaves out {1}, the session.
  const char* const format = m_packetType == ProtoPacketType::RawPacket ? "[{0}][Session:{1}][Send sequenceId={2}] {3}"
                                                                        : "[{0}][Send sequenceId={2}] {3}";
  std::string lines;
  for (const RawProto& proto : request.Protos) {
    if (!LogsTraffic(proto.MsgName, Level::Debug)) continue;
    lines += Format(format, ProtocolType(), SessionId(), request.SequenceID, proto.ProtoLog());
  }
  if (!lines.empty()) kLog->Debug(lines);
}

bool WireletClient::LogsTraffic(const std::string& name, Level level) const {
  // The filter returns true for names to keep out of the log, and is asked only when the line
  // would otherwise be written.
  return EnableProtoLog && kLog->IsEnabled(level) && !m_protoLogFilter(name);
}

void WireletClient::RecvMsg(int32_t sequenceId, const std::string& passthrough, const std::string& uri,
                            ByteView msgData) {
  RecvMsg(ReceivedMessage(sequenceId, passthrough, uri, msgData));
}

void WireletClient::RecvMsg(const ReceivedMessage& received) {
  const LifeToken life = Life();
  const std::optional<MessageParser> parser = received.FindParser(kLog.Get());
  // No parser or a failed parse gives null: the handlers are then skipped, but Evt_RecvMsg below
  // still passes on the raw body.
  if (const std::unique_ptr<Message> message = parser ? received.TryParse(*parser, kLog.Get()) : nullptr) {
    if (LogsTraffic(received.uri, Level::Debug)) {
      kLog->DebugFormat("[{0}][Session:{1}][Recv sequenceId={2}] name:{3}, body:{4}", ProtocolType(), SessionId(),
                        received.sequenceId, received.uri, MessageText(*message));
    }
    CallHandlers(received, *message);
  }
  if (life) Evt_RecvMsg(received.sequenceId, received.passthrough, received.uri, received.Body());
}

void WireletClient::CallHandlers(const ReceivedMessage& received, const Message& message) {
  const LifeToken life = Life();
  m_pushHandlers.Find(received.uri)(message);
  if (life) m_replyHandlers.Take(received.passthrough)(message);
  if (life) {
    const auto stored = m_responseMetadata.find(received.sequenceId);
    // A copy, so the handler's argument does not depend on the stored entry, which may change
    // while the handler runs.
    const auto metadata = stored == m_responseMetadata.end() ? std::nullopt : std::optional(stored->second);
    m_metadataHandlers.Take(received.passthrough)(message, metadata);
  }

  const netutils::ErrorResponse* error = AsCommonError(&message);
  if (!error || !life) return;
  m_sentPackets.LogCommonError(received, *error, kLog.Get());
  if (EnableCheckWendrilIdInErrorResponse) WireletUtil::Instance().CheckErrorResponseWendrilId(*error, kLog.Get());
}

void WireletClient::FinishRecvSequence(int32_t sequenceId) {
  m_sentPackets.Finish(sequenceId, m_replyHandlers);
  // A sequence id that matches no waiting request is fine: nothing is erased and the event is
  // still raised. Removing the request is what stops its deadline from causing a resend.
  const auto waiting = std::ranges::find(m_waitingRequests, sequenceId, &ProtoRequest::SequenceID);
  if (waiting != m_waitingRequests.end()) {
    WireletUtil::Instance().RecycleProtoRequest(std::move(*waiting));
    m_waitingRequests.erase(waiting);
  }
  Evt_RecvPackFinish(sequenceId);
}

}  // namespace WireletHelper
