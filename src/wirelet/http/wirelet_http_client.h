#pragma once

#include "wirelet/codec/handler_tables.h"
#include "wirelet/codec/sent_packets.h"
#include "wirelet/http/sequential_http_client.h"

namespace WireletHelper {

class PacketBuilder;

// A message that does not parse reaches these as null.
using HttpMessageHandler = Delegate<void(const Message*)>;
using DelegateResponseHandler = Delegate<void(const Message*, const TextMap& headers, const TextMap& metadata)>;

using DelegateHttpRequestError = Delegate<void(int statusCode)>;

/// The protocol over HTTP, one packet at a time and in order. A request that fails for good halts the client until
/// Retry or Stop. The game calls Init, and then Update once a frame. An exception from a handler is logged.
class WireletHttpClient final : public SequentialHttpClient {
 public:
  WireletHttpClient() : SequentialHttpClient(/*timeExpect=*/0.5f, /*autoRetry=*/false, /*sending=*/false) {}

  void Init(bool queueMode, bool autoRetry, int batchLimit = 1);

  /// `errCallback` runs when the request fails for good, or its reply is no packet. A message with metadata or a header
  /// table of its own, even an empty one, travels alone.
  void PostRequestMsg(std::string url, const Message& msg, HttpMessageHandler callback = {},
                      DelegateHttpRequestError errCallback = {}, TextMap metadata = {},
                      std::optional<TextMap> header = {}, std::string_view uri = {});
  void PostRequestHandleResponse(std::string url, const Message& msg, DelegateResponseHandler callback,
                                 DelegateHttpRequestError errCallback = {}, TextMap metadata = {},
                                 std::optional<TextMap> header = {}, std::string_view uri = {});

  void RegisterMessageHandler(const std::string& uri, HttpMessageHandler handler) { m_pushHandlers.Add(uri, handler); }
  void RemoveMessageHandler(const std::string& uri, const HttpMessageHandler& handler) {
    m_pushHandlers.Remove(uri, handler);
  }

  /// Takes a gate's cookie from reply headers into the common table.
  void CheckGateSticknessCookie(const TextMap& header) const;

  using HttpProtoClient::SwitchSchemeHttpClient;
  using HttpProtoClient::SwitchSchemeMorvaWebRequest;
  void SetRetryLimit(int count) { MaxRetry = count; }
  void SetProtoPacketType(ProtoPacketType packetType) { PacketType = packetType; }
  void SetProtoLogFilter(MessageUriFilter logFilter) { m_protoLogFilter = std::move(logFilter); }
  /// Every packet then carries these.
  void SetVmsMetadata(const std::string& version, const std::string& channel, const std::string& language = {},
                      const std::string& clientId = {});

  bool EnableBatchRequest = false;
  int MaxBatchCount = 1;
  ProtoPacketType PacketType = ProtoPacketType::RawPacket;
  bool EnableProtoLog = true;
  bool EnableCheckMetadataVersion = false;
  bool EnableCheckWendrilIdInErrorResponse = false;
  bool EnableGateSticknessCookie = false;
  bool DisableParsePacket = false;

  /// The client has halted.
  Tessaroc::SharedEvent<void()> Evt_ReqFailed;
  /// After the handlers, for every message, parsed or not.
  Tessaroc::SharedEvent<DelegateRecvProto> Evt_RecvMsg;
  Tessaroc::SharedEvent<DelegateRecvCommonError> Evt_RecvCommonError;
  Tessaroc::SharedEvent<DelegateRecvPacketFinish> Evt_RecvPackFinish;

 private:
  struct Reply {
    const TextMap& headers;
    const TextMap& metadata;
  };

  Tessaroc::ILogger* Logger() const override;
  HttpScheme SchemeInUse() const override { return Scheme; }
  TextMap PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) override;
  void FillQueue() override;
  void OnReply(const HttpProtoRequest& request, const TextMap& headers, ByteView body) override;
  void OnGiveUp(const HttpProtoRequest& request) override;
  void OnStop() override;

  const std::string& Queue(HttpRawProto message, DelegateHttpRequestError errCallback);
  void PackNext(int maxCount);
  void AddMetadata(PacketBuilder& packet, const TextMap& own) const;
  bool LogsTraffic(const std::string& name) const;

  void CallErrorHandlers(const HttpProtoRequest& request);
  void Dispatch(const ReceivedPacket& packet, const TextMap& headers);
  void RecvMsg(const ReceivedMessage& received, const Reply& reply);
  void CallHandlers(const ReceivedMessage& received, const Message* message, const Reply& reply);

  TextMap m_vmsMeta;
  MessageUriFilter m_protoLogFilter;
  std::deque<HttpRawProto> m_messages;
  PushHandlers<const Message*> m_pushHandlers;
  ReplyHandlers<HttpMessageHandler> m_replyHandlers;
  ReplyHandlers<DelegateResponseHandler> m_responseHandlers;
  ReplyHandlers<DelegateHttpRequestError> m_errorHandlers;
  SentPackets m_sentPackets;
};

}  // namespace WireletHelper
