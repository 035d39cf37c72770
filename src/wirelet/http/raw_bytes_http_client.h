#pragma once

#include <map>

#include "wirelet/http/sequential_http_client.h"

namespace WireletHelper {

using DelegateHttpRequestFailed = void(int32_t sequenceId, int resultCode);

/// Posts the caller's own bodies in order, and hands back the bytes of each reply. A request that fails for good does
/// not hold up the next. The game calls Init, and then Update once a frame.
class RawBytesHttpClient final : public SequentialHttpClient {
 public:
  RawBytesHttpClient() : SequentialHttpClient(/*timeExpect=*/3, /*autoRetry=*/true, /*sending=*/true) {}

  /// Stop also cancels the requests of whoever shares `httpClient`.
  void Init(std::shared_ptr<HttpChannel> httpClient = {}) {
    HttpAgent = httpClient ? std::move(httpClient) : std::make_shared<HttpChannel>();
  }

  void OnRequestFailed(const HttpProtoRequest& request) const { Evt_ReqFailed(request.SequenceId, request.ResultCode); }

  /// Drops the reply headers kept under that sequence id, which the client does once a reply's events have run.
  void RecvPackFinish(int32_t sequenceId) { m_responseHeaders.erase(sequenceId); }

  /// The reply headers by sequence id, for a listener of Evt_RecvResponse: an entry lasts while its reply's events run.
  const std::map<int32_t, TextMap>& ResponseHeaderMap() const { return m_responseHeaders; }

  Tessaroc::SharedEvent<DelegateHttpRequestFailed> Evt_ReqFailed;

 private:
  static constexpr Tessaroc::LazyLogger<"RawBytesHttpClient"> kLog{};

  Tessaroc::ILogger* Logger() const override { return kLog.Get(); }
  HttpScheme SchemeInUse() const override { return HttpScheme::HttpClient; }
  void OnGiveUp(const HttpProtoRequest& request) override { OnRequestFailed(request); }
  void OnHeaders(const HttpProtoRequest& request, const TextMap& headers) override {
    m_responseHeaders.insert_or_assign(request.SequenceId, headers);
  }
  void OnReply(const HttpProtoRequest& request, const TextMap&, ByteView) override {
    RecvPackFinish(request.SequenceId);
  }
  void OnStop() override { m_responseHeaders.clear(); }
  bool ListenerFailsTheSend() const override { return true; }
  void OnGateError(std::string_view text) const override {
    kLog->WarnFormat("connect gate server return error. recv str:{0}", text);
  }

  std::map<int32_t, TextMap> m_responseHeaders;
};

}  // namespace WireletHelper
