#pragma once

#include "base/shared_event.h"
#include "host/scene/component.h"
#include "wirelet/codec/http_proto_request.h"
#include "wirelet/codec/raw_proto.h"
#include "wirelet/http/http_channel.h"

namespace WireletHelper {

enum class HttpScheme {
  /// Through an HttpChannel. The time-out is for the headers, and then for each silence; the body may take as long
  /// again and a second more for each Host::kSlowestPace bytes.
  HttpClient = 1,
  MorvaWebRequest = 2,  ///< Polled by a routine. The time-out, in whole seconds, is for the whole request.
};

using DelegateHttpResponseFailed = void(int statusCode, const std::string& statusName);

/// One queued message.
struct HttpRawProto {
  std::string Url;
  WireletHelper::RawProto RawProto;
  std::optional<TextMap> Header;  ///< The message's own.
};

/// What all clients that post packets share: the send on either back end, and the naming of its failures.
/// Main thread only, except for changing the listeners. Any callback may stop or destroy the client.
class HttpProtoClient : public Tessaroc::Trackable {
 public:
  void SetHttpToken(std::string token) { HttpToken = std::move(token); }
  /// A limit of 0 or less fails each send of HttpClient at once with 408, and gives MorvaWebRequest none.
  void SetTimeOut(int ms) { m_timeOutms = ms; }
  /// After how many seconds a request counts as slow.
  void SetExpectTime(float time) { m_timeExpect = time; }
  void SetUseHttpContinue(bool v) { UseHttpContinue = v; }

  bool IsRequestOutExpectTime(const HttpProtoRequest& request) const;

  void OnRequestEnd() const { Evt_ReqEnd(); }
  void OnResponseOutExpectTime() const { Evt_ReqTimeOutExpect(); }
  void OnResponseFailed(int statusCode, const std::string& statusName) const { Evt_RspFailed(statusCode, statusName); }

  std::string HttpToken;
  HttpScheme Scheme = HttpScheme::HttpClient;
  bool UseHttpContinue = true;  ///< For MorvaWebRequest only.
  std::shared_ptr<HttpChannel> HttpAgent;

  Tessaroc::SharedEvent<void()> Evt_Update;
  Tessaroc::SharedEvent<void()> Evt_ReqEnd;
  /// At most once for each send.
  Tessaroc::SharedEvent<void()> Evt_ReqTimeOutExpect;
  /// After each failed send. A time-out or a Stop gives 408; a broken connection gives a Host::Http::Failure.
  Tessaroc::SharedEvent<DelegateHttpResponseFailed> Evt_RspFailed;

 protected:
  using RequestPtr = std::shared_ptr<HttpProtoRequest>;

  struct SendFailure {
    std::string statusName;
    std::string warning;
    ByteView body;  ///< That of an error status.
  };

  explicit HttpProtoClient(float timeExpect) : m_timeExpect(timeExpect) {}
  ~HttpProtoClient() = default;

  void SwitchSchemeHttpClient() { Scheme = HttpScheme::HttpClient; }
  /// The component runs the routines. Throws ArgumentNullError without one.
  void SwitchSchemeMorvaWebRequest(Host::Ref<Host::Component> component);

  /// Starts a send, which ends in OnAnswered or OnFailed in a later frame.
  void Send(const RequestPtr& request, HttpScheme scheme);

  /// True once for each send, when it has become slow.
  bool TurnsSlow(HttpProtoRequest& request) const;

  /// The common headers for this request, then its own, less those that cannot be sent.
  TextMap StandardHeaders(const HttpProtoRequest& request, HttpScheme scheme, bool warnOfRefusals = true) const;

  /// Raises Evt_RspFailed, then logs.
  void ReportFailure(const HttpProtoRequest& request, const SendFailure& failure) const;

  /// Calls the game's code; an exception from it is logged.
  void Contain(const auto& call) const {
    Tessaroc::ILogger& log = Tessaroc::OrSilent(Logger());
    try {
      call();
    } catch (const std::exception& error) {
      log.ErrorFormat("handler throw exception : {0}", error);
    }
  }

  virtual Tessaroc::ILogger* Logger() const = 0;

  /// Inside a catch: reports the exception that a reply's listener threw as a failed send, by the failure table. The
  /// request stays answered.
  void FailInListener(const HttpProtoRequest& request) const;

 private:
  virtual TextMap PrepareHeaders(const HttpProtoRequest& request, HttpScheme scheme) = 0;
  /// Called once the request is in state Responsed, with the reply's headers and body.
  virtual void OnAnswered(const RequestPtr& request, TextMap headers, Bytes body) = 0;
  /// Called once the request is in state Reqeusted, the send having failed.
  virtual void OnFailed(const RequestPtr& request, const SendFailure& failure) = 0;

  void Finish(const RequestPtr& request, HttpScheme scheme, Host::Http::Response& response);
  void FailByTable(const RequestPtr& request, const Host::Http::Response& response);
  void FailSoon(const RequestPtr& request, const std::string& statusName, const std::string& description);
  void Fail(const RequestPtr& request, const std::string& statusName, const std::string& description);

  int m_timeOutms = 15000;
  float m_timeExpect;
  Host::Ref<Host::Component> m_routineHost;
};

}  // namespace WireletHelper
