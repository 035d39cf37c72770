#pragma once

#include <deque>

#include "wirelet/codec/handler_tables.h"
#include "wirelet/codec/sent_packets.h"
#include "wirelet/websocket/i_web_socket.h"

namespace WireletHelper {

enum class WebSocketType {
  AllPlatformSync,   ///< Handlers and events run on the main thread, in the WebSocketManager's frame.
  AllPlatformAsync,  ///< They run on the I/O thread, each as if between two calls of the game.
};

enum class WebSocketClientState { None, Connecting, Open, Closing, Closed };

/// The protocol over a WebSocket: one RawPacket in each binary message. The game calls Update once a frame, and only
/// that sends. Any callback may close or destroy the client; an exception from a message's handler is logged.
class WireletWebsocketClient final : public Tessaroc::Trackable {
 public:
  /// Waits for a callback that is running on the I/O thread.
  ~WireletWebsocketClient();

  void Init(bool enableQueue, int batchLimit = 1, WebSocketType type = WebSocketType::AllPlatformSync);

  /// A socket that exists connects to its own address again; only CloseConnect frees the client for another.
  void Connect(const std::string& address);
  /// Does nothing unless the socket is open.
  void CloseConnect();
  WebSocketClientState State() const;

  /// Drops the message when there is no socket. With one, it waits for the connection to open.
  void SendMessage(const Message& message, MessageHandler handler = {});

  void RegisterMessageHandler(const std::string& uri, MessageHandler handler);
  void RemoveMessageHandler(const std::string& uri, const MessageHandler& handler);

  void Update();

  bool EnableProtoLog = true;
  bool EnableBatchRequest = false;
  int MaxBatchCount = 1;
  WebSocketType Type = WebSocketType::AllPlatformSync;  ///< For the next socket.

  Tessaroc::SharedEvent<DelegateRecvProto> Evt_RecvMsg;
  Tessaroc::SharedEvent<DelegateRecvPacketFinish> Evt_RecvPackFinish;
  Tessaroc::SharedEvent<void()> Evt_Update;
  Tessaroc::SharedEvent<void()> Evt_OnWebSocketOpen;
  Tessaroc::SharedEvent<void()> Evt_OnWebSocketClose;
  Tessaroc::SharedEvent<void(const std::string& message)> Evt_OnWebSocketError;

 private:
  using IWebSocket = Tessaroc::MorvaWebSocket::Runtime::IWebSocket;

  void MakeSocket(const std::string& address);
  void OnSocketClosed(const IWebSocket& socket);
  void SendQueued();
  void SendPacket(int maxCount);
  void RecvPacket(ByteView data);
  void RecvMsg(const ReceivedMessage& received);
  bool LogsTraffic() const;

  // Shared, because a callback that holds it may destroy the client.
  const std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  std::shared_ptr<IWebSocket> m_socket;
  std::vector<std::shared_ptr<IWebSocket>> m_closing;  // Kept for their close events.
  std::deque<RawProto> m_sendQueue;
  PushHandlers<> m_pushHandlers;
  ReplyHandlers<MessageHandler> m_replyHandlers;
  SentPackets m_sentPackets;
};

}  // namespace WireletHelper
