/*
 * Packs outgoing messages into packets, one for each binary WebSocket message, and unpacks
 * incoming ones for push handlers, reply handlers and events. SendMessage only fills a queue,
 * which Update drains; what arrives enters through the listeners that MakeSocket adds. One
 * recursive mutex guards the state, and life tokens tell, once a callback has run, whether the
 * client still exists.
 */
#include "wirelet/websocket/wirelet_websocket_client.h"

#include "wirelet/codec/message_on_demand.h"
#include "wirelet/codec/packet_builder.h"
#include "wirelet/websocket/web_socket.h"

namespace WireletHelper {
namespace {

namespace Sockets = Tessaroc::MorvaWebSocket::Runtime;
using Tessaroc::LifeToken;

constexpr Tessaroc::LazyLogger<"WireletWebsocketClient"> kLog;

void LogRecvFailure(std::string_view failure, int32_t sequenceId, const std::string& passthrough,
                    const std::string& uri) {
  kLog->ErrorFormat("RecvMsg catch exception : {0}, sequenceId={1}, passthrough={2}, uri={3}, stack=", failure,
                    sequenceId, passthrough, uri);
}

}  // namespace

WireletWebsocketClient::~WireletWebsocketClient() {
  const std::lock_guard lock(*m_mutex);
  // The life ends under the lock, so a listener that was waiting for the mutex finds it over and
  // touches no member.
  EndLife();
}

void WireletWebsocketClient::Init(bool enableQueue, int batchLimit, WebSocketType type) {
  EnableBatchRequest = enableQueue;
  MaxBatchCount = batchLimit;
  Type = type;
}

void WireletWebsocketClient::Connect(const std::string& address) {
  std::unique_lock lock(*m_mutex);
  if (!m_socket) MakeSocket(address);
  if (State() == WebSocketClientState::Open) return;
  // A share of its own keeps the socket alive after the unlock, when another thread may move
  // m_socket away.
  const std::shared_ptr<IWebSocket> socket = m_socket;
  lock.unlock();
  socket->ConnectAsync();
}

void WireletWebsocketClient::MakeSocket(const std::string& address) {
  if (Type == WebSocketType::AllPlatformAsync) {
    m_socket = Sockets::Uniform::WebSocket::Create(address);
  } else {
    m_socket = Sockets::WebSocket::Create(address);
  }
  // Wraps a listener so that it takes the mutex and only then checks the life, in the order the
  // destructor relies on. It holds a share of the mutex, so the unlock is still valid when hear
  // has destroyed the client.
  const auto guarded = [this](auto hear) {
    return [mutex = m_mutex, life = Life(), hear](IWebSocket& sender, const auto& args) {
      const std::lock_guard lock(*mutex);
      if (life) hear(sender, args);
    };
  };
  m_socket->OnOpen.Add(guarded([this](auto&, auto&) { Evt_OnWebSocketOpen(); }));
  m_socket->OnMessage.Add(guarded([this](auto&, auto& message) { RecvPacket(message.RawData); }));
  m_socket->OnError.Add(guarded([this](auto&, auto& error) { Evt_OnWebSocketError(error.Message); }));
  m_socket->OnClose.Add(guarded([this](auto& sender, auto&) { OnSocketClosed(sender); }));
}

void WireletWebsocketClient::CloseConnect() {
  std::unique_lock lock(*m_mutex);
  if (State() != WebSocketClientState::Open) return;
  // Moving the socket out makes State() None at once: the next Connect creates a new socket, and
  // messages still queued wait for that one.
  const std::shared_ptr<IWebSocket> socket = m_closing.emplace_back(std::move(m_socket));
  lock.unlock();
  socket->CloseAsync();
}

void WireletWebsocketClient::OnSocketClosed(const IWebSocket& socket) {
  // A close of the current socket matches nothing here, so m_socket stays and can connect again.
  std::erase_if(m_closing, [&](const auto& closing) { return closing.get() == &socket; });
  Evt_OnWebSocketClose();
}

WebSocketClientState WireletWebsocketClient::State() const {
  using enum WebSocketClientState;
  // Indexed by the socket's ready state, so the order must follow that enum: 0 gives Connecting, 3
  // gives Closed.
  constexpr WebSocketClientState kBySocketState[] = {Connecting, Open, Closing, Closed};
  const std::lock_guard lock(*m_mutex);
  return m_socket ? kBySocketState[static_cast<int>(m_socket->ReadyState())] : None;
}

void WireletWebsocketClient::SendMessage(const Message& message, MessageHandler handler) {
  const std::lock_guard lock(*m_mutex);
  if (!m_socket) return;
  // The queued message's passthrough is the key of its handler, and RecvMsg looks the reply up by
  // the same key.
  m_replyHandlers.Add(m_sendQueue.emplace_back(WireletUtil::Instance().GetRawProto(message)).Passthrough,
                      std::move(handler));
}

void WireletWebsocketClient::RegisterMessageHandler(const std::string& uri, MessageHandler handler) {
  const std::lock_guard lock(*m_mutex);
  m_pushHandlers.Add(uri, std::move(handler));
}

void WireletWebsocketClient::RemoveMessageHandler(const std::string& uri, const MessageHandler& handler) {
  const std::lock_guard lock(*m_mutex);
  m_pushHandlers.Remove(uri, handler);
}

void WireletWebsocketClient::Update() {
  SendQueued();
  Evt_Update();
}

void WireletWebsocketClient::SendQueued() {
  const std::lock_guard lock(*m_mutex);
  if (!m_socket || m_sendQueue.empty()) return;
  // With batching, one Update sends a single packet and leaves the rest queued; without it, the
  // loop empties the queue.
  if (EnableBatchRequest) return SendPacket(MaxBatchCount);
  while (!m_sendQueue.empty()) SendPacket(1);
}

// The queue must not be empty. The first message is taken before the room is checked, so each call
// makes progress.
void WireletWebsocketClient::SendPacket(int maxCount) {
  PacketBuilder packet(ProtoPacketType::RawPacket);
  RequestBatchRecord& record = m_sentPackets.Add(packet.SequenceId());
  do {
    const RawProto& proto = m_sendQueue.front();
    packet.Add(proto);
    record.Requests.Set(proto.Passthrough, proto.MsgName);
    if (LogsTraffic()) kLog->DebugFormat("[WebSocket][Send sequenceId={0}] {1}", record.SequenceID, proto.ProtoLog());
    // Popped last, because proto refers to the front of the queue.
    m_sendQueue.pop_front();
  } while (!m_sendQueue.empty() && packet.HasRoomFor(m_sendQueue.front(), maxCount));
  packet.AddLayerMarkers();
  m_socket->SendAsync(packet.Write().value());
}

bool WireletWebsocketClient::LogsTraffic() const {
  // Callers ask this before they build log text, which is then made only when it will be written.
  return EnableProtoLog && kLog->IsEnabled(Tessaroc::LoggerModule::Runtime::Level::Debug);
}

void WireletWebsocketClient::RecvPacket(ByteView data) {
  const std::optional<ReceivedPacket> packet = ReceivedPacket::TryParse(data, ProtoPacketType::RawPacket, kLog.Get());
  if (!packet) return;
  const LifeToken life = Life();
  for (const ReceivedPacket::Entry& entry : packet->entries) {
    try {
      // A handler may have destroyed the client during an earlier entry. The packet is a local, so
      // the loop itself can go on.
      if (life) RecvMsg(ReceivedMessage(*packet, entry));
    } catch (const std::exception& error) {
      LogRecvFailure(error.what(), packet->sequenceId, entry.passthrough, entry.uri);
    }
  }
  if (!life) return;
  // Comes after the loop, since RecvMsg still needs the reply handlers that are passed here.
  m_sentPackets.Finish(packet->sequenceId, m_replyHandlers);
  Evt_RecvPackFinish(packet->sequenceId);
}

void WireletWebsocketClient::RecvMsg(const ReceivedMessage& received) {
  // Nobody can read such a body, but the game hears of it; its reply handler goes with its packet.
  if (const std::optional<std::string>& failure = received.LayerFailure()) {
    LogRecvFailure(*failure, received.sequenceId, received.passthrough, received.uri);
    return Evt_RecvMsg(received.sequenceId, received.passthrough, received.uri, received.Body());
  }
  const LifeToken life = Life();
  MessageOnDemand message(received, kLog.Get(), LogsTraffic());
  // Push handlers run before the reply handler, and the life is checked after both, as either may
  // destroy the client.
  message.Push(m_pushHandlers.Find(received.uri));
  if (life) message.Reply(m_replyHandlers.Take(received.passthrough));
  if (!life) return;
  if (const netutils::ErrorResponse* error = message.CommonError())
    m_sentPackets.LogCommonError(received, *error, kLog.Get());
  if (LogsTraffic()) {
    kLog->DebugFormat("[WebSocket][Recv sequenceId={0}] name:{1}{2}", received.sequenceId, received.uri,
                      message.BodyLog());
  }
  Evt_RecvMsg(received.sequenceId, received.passthrough, received.uri, received.Body());
}

}  // namespace WireletHelper
