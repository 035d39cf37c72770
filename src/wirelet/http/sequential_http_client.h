#pragma once

#include <deque>

#include "wirelet/http/http_proto_client.h"

namespace WireletHelper {

using DelegateRecvHttpHeader = void(int32_t sequenceId, const TextMap& headers);
using DelegateRecvHttpResponse = void(ByteView body);

/// What the clients share that keep one request in flight: the queue, resending, and the gate.
class SequentialHttpClient : public HttpProtoClient {
 public:
  /// Writes into the process's one header table, so it holds for every client. An empty value removes its header,
  /// except for the cookie, which then stays.
  void SetGateHeader(const std::string& version, const std::string& channel, const std::string& gateEntry,
                     const std::string& stickinessCookie = {}, const TextMap& header = {});

  /// Queues a body that the caller has made.
  void PostRequestBytes(std::string url, Bytes sendData, int32_t sequenceId, TextMap header = {});

  void Update();

  /// Sends the request that last failed for good once more; it stays the last failed one until Stop, also once
  /// answered. False, with a warning, when there is none or another is in flight.
  bool Retry();

  /// Drops all requests, and cancels those of HttpAgent, which then report 408.
  void Stop();

  /// Whether the body is a gate's refusal. For "EntranceUpdated" it broadcasts GateEntryUpdated.
  bool CheckGateError(ByteView recvData) const;

  void OnRequestBegin() const { Evt_ReqBegin(); }

  bool EnableAutoRetry;
  int MaxRetry = 3;
  /// Lets a gate's refusal hold the request in flight, and the queue behind it, until Stop, instead of failing it.
  bool EnableCheckGateEntryUpdate = false;

  /// Before each send.
  Tessaroc::SharedEvent<void()> Evt_ReqBegin;
  Tessaroc::SharedEvent<DelegateRecvHttpHeader> Evt_RecvHeader;
  Tessaroc::SharedEvent<DelegateRecvHttpResponse> Evt_RecvResponse;

 protected:
  SequentialHttpClient(float timeExpect, bool autoRetry, bool sending)
      : HttpProtoClient(timeExpect), EnableAutoRetry(autoRetry), m_enableSendRequest(sending) {}
  ~SequentialHttpClient() = default;

  void Enqueue(HttpProtoRequest request) {
    m_requests.push_back(std::make_shared<HttpProtoRequest>(std::move(request)));
  }
  void SetSending(bool sending) { m_enableSendRequest = sending; }
  TextMap PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) override;

 private:
  virtual HttpScheme SchemeInUse() const = 0;
  /// When no request is in flight, before the next is taken.
  virtual void FillQueue() {}
  /// Before Evt_RecvHeader.
  virtual void OnHeaders(const HttpProtoRequest&, const TextMap& /*headers*/) {}
  /// After Evt_RecvHeader and Evt_RecvResponse.
  virtual void OnReply(const HttpProtoRequest&, const TextMap& /*headers*/, ByteView /*body*/) {}
  virtual void OnGiveUp(const HttpProtoRequest& request) = 0;
  virtual void OnStop() {}
  /// With the whole text of a refusal.
  virtual void OnGateError(std::string_view) const {}
  /// Whether a listener of Evt_RecvHeader or Evt_RecvResponse that throws fails the send, or is only logged.
  virtual bool ListenerFailsTheSend() const { return false; }

  void OnAnswered(const RequestPtr& request, TextMap headers, Bytes body) final;
  void OnFailed(const RequestPtr& request, const SendFailure& failure) final;

  void StartNext();
  void Begin(RequestPtr request);
  void EndCurrent();
  std::optional<std::string> NewEntryVersion(ByteView body) const;

  bool m_enableSendRequest;
  std::deque<RequestPtr> m_requests;
  RequestPtr m_current;
  RequestPtr m_lastFailed;
};

}  // namespace WireletHelper
