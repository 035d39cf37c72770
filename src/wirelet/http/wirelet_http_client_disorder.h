#pragma once

#include <deque>

#include "wirelet/codec/handler_tables.h"
#include "wirelet/codec/received_packet.h"
#include "wirelet/http/http_proto_client.h"

namespace WireletHelper {

enum class HttpPipelineState {
  NoSession,
  CreateSession,  ///< The first request is out, and the others wait for its success.
  ExistSession,
};

/// The protocol over HTTP with many requests in flight, whose replies are applied in the order of sending. Nothing is
/// resent. The game calls Update once a frame. An exception from a handler is logged.
class WireLetHttpClientDisorder final : public HttpProtoClient {
 public:
  WireLetHttpClientDisorder() : HttpProtoClient(/*timeExpect=*/1) { HttpAgent = std::make_shared<HttpChannel>(); }

  void Init(bool queueMode, int batchLimit = 1);

  // Without a session these send at once, and so open one.
  void PostRequestMsg(std::string url, const Message& msg, MessageHandler callback = {});
  void PostRequestBytes(std::string url, int32_t sequenceId, Bytes data);

  void RegisterMessageHandler(const std::string& uri, MessageHandler handler) { m_pushHandlers.Add(uri, handler); }
  void RemoveMessageHandler(const std::string& uri, const MessageHandler& handler) {
    m_pushHandlers.Remove(uri, handler);
  }

  void Update();

  /// Drops all requests, and cancels those of HttpAgent, which then report 408. The session stays.
  void Stop();

  using HttpProtoClient::SwitchSchemeHttpClient;
  using HttpProtoClient::SwitchSchemeMorvaWebRequest;

  bool EnableBatchRequest = false;
  int MaxBatchCount = 1;
  bool EnableProtoLog = true;
  /// When the opening request has failed, set it back to NoSession to try again with the next post.
  HttpPipelineState PipelineState = HttpPipelineState::NoSession;

  Tessaroc::SharedEvent<DelegateRecvProto> Evt_RecvMsg;
  Tessaroc::SharedEvent<DelegateRecvCommonError> Evt_RecvCommonError;
  Tessaroc::SharedEvent<DelegateRecvPacketFinish> Evt_RecvPackFinish;

 private:
  struct Pending {
    RequestPtr request;
    std::optional<Bytes> reply;
  };

  Tessaroc::ILogger* Logger() const override;
  TextMap PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) override;
  void OnAnswered(const RequestPtr& request, TextMap headers, Bytes body) override;
  void OnFailed(const RequestPtr& request, const SendFailure& failure) override;

  void Pack(std::deque<HttpRawProto>& messages, int maxCount);
  void SendWaiting();
  void Apply(ByteView body);
  void RecvMsg(const ReceivedMessage& received);
  bool LogsTraffic() const;

  std::string m_sessionKey;
  std::string m_serverKey;
  std::string m_cookies;
  std::deque<HttpRawProto> m_messages;
  std::deque<Pending> m_requests;  // In the order of sending.
  PushHandlers<> m_pushHandlers;
  ReplyHandlers<MessageHandler> m_replyHandlers;
};

}  // namespace WireletHelper
