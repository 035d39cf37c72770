#include "wirelet/http/http_proto_client.h"

#include "base/scope_exit.h"
#include "base/text.h"
#include "host/system/main_thread.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {
namespace {

using Host::Clock::RealTimeSinceStart;
using Host::Http::Failure;
using Host::Http::Response;
using Tessaroc::EqualsIgnoringCase;
using Tessaroc::Format;

constexpr int kRequestTimeout = 408;

std::string FailureWarning(const HttpProtoRequest& request, const std::string& statusName,
                           const std::string& description) {
  return Format(
      "request throw exception:{0}, url:{1}, ExceptionType:{2}, statuCode:{3}, requestCount:{4} , StackTrace:",
      description, request.Url, statusName, request.ResultCode, request.RequestCount);
}

Host::Routine Poll(Host::Http::Request request, HttpChannel::Callback done) {
  Host::Http::Transfer transfer(std::move(request));
  bool ended = false;
  // The routine dies with its component, and the client must not wait for it for ever.
  const Tessaroc::ScopeExit whenStopped([&] {
    if (ended) return;
    Host::MainThread::Post([done] {
      Response cancelled{.failure = Failure::Cancelled, .error = "the request was cancelled"};
      done(cancelled);
    });
  });
  co_await Host::Finished(&transfer);
  ended = true;
  done(transfer.Result());
}

/// Leaves out the empty ones, and those that only describe the body.
void KeepOwnHeaders(TextMap& headers) {
  for (auto header = headers.begin(); header != headers.end();) {
    const std::string name = Tessaroc::ToLower(header->first);
    const bool ofBody = name.starts_with("content-") || name == "allow" || name == "expires" || name == "last-modified";
    header = ofBody || header->second.empty() ? headers.erase(header) : std::next(header);
  }
}

}  // namespace

bool HttpProtoClient::IsRequestOutExpectTime(const HttpProtoRequest& request) const {
  return (request.EndTime != 0 ? request.EndTime : RealTimeSinceStart()) - request.StartTime > m_timeExpect;
}

bool HttpProtoClient::TurnsSlow(HttpProtoRequest& request) const {
  return request.State == ProtoHttpRequestState::Reqeusting && IsRequestOutExpectTime(request) &&
         !std::exchange(request.RequestOutExpectTimeInvoked, true);
}

void HttpProtoClient::SwitchSchemeMorvaWebRequest(Host::Ref<Host::Component> component) {
  if (!component) throw Tessaroc::ArgumentNullError("component");
  m_routineHost = std::move(component);
  Scheme = HttpScheme::MorvaWebRequest;
}

TextMap HttpProtoClient::StandardHeaders(const HttpProtoRequest& request, HttpScheme scheme,
                                         bool warnOfRefusals) const {
  TextMap headers;
  const auto add = [&](const std::string& name, const std::string& value) {
    if (!Host::Http::IsValidHeader(name, value)) {
      if (!warnOfRefusals) return;
      const bool secret = EqualsIgnoringCase(name, WireletUtil::kTokenHeader);
      return Tessaroc::OrSilent(Logger()).WarnFormat("add http header failed. key={0}, value={1}", name,
                                                     secret ? "***" : value);
    }
    const auto same =
        std::ranges::find_if(headers, [&](const auto& header) { return EqualsIgnoringCase(header.first, name); });
    headers.Set(same == headers.end() ? name : same->first, value);
  };
  for (const auto& [name, value] : WireletUtil::Instance().GetHttpRequestHeader(request, HttpToken)) {
    if (name != "Connection" && !value.empty()) add(name, value);
  }
  for (const auto& [name, value] : request.Header) {
    if (scheme == HttpScheme::HttpClient || !value.empty()) add(name, value);
  }
  return headers;
}

void HttpProtoClient::Send(const RequestPtr& request, HttpScheme scheme) {
  if (scheme != HttpScheme::HttpClient && scheme != HttpScheme::MorvaWebRequest) return;
  request->State = ProtoHttpRequestState::Reqeusting;
  request->RequestOutExpectTimeInvoked = false;
  request->StartTime = RealTimeSinceStart();
  request->EndTime = 0;
  request->ResultCode = 0;
  ++request->RequestCount;

  Host::Http::Request post{request->Url, "POST", PrepareHeaders(*request, scheme), request->SendData};
  const HttpChannel::Callback done{this, [=, this](Response& response) { Finish(request, scheme, response); }};
  if (scheme == HttpScheme::HttpClient) {
    if (!HttpAgent) return FailSoon(request, "UnknownError", "the client has had no Init");
    // The send would be cancelled before it began; the host reads 0 as no limit.
    if (m_timeOutms <= 0) return FailSoon(request, "RequestTimeout", Format("a time-out of {0} ms", m_timeOutms));
    post.headerTimeout = post.stallTimeout = post.bodyTimeout = std::chrono::milliseconds(m_timeOutms);
    HttpAgent->Send(std::move(post), done);
  } else {
    if (!m_routineHost) return FailSoon(request, "UnknownError", "there is no component to run the request");
    post.timeout = std::chrono::seconds(m_timeOutms / 1000);
    post.expectContinue = UseHttpContinue;
    m_routineHost->StartRoutine(Poll(std::move(post), done));
  }
}

void HttpProtoClient::Finish(const RequestPtr& request, HttpScheme scheme, Response& response) {
  const bool polled = scheme == HttpScheme::MorvaWebRequest;
  request->ResultCode = response.status;
  if (!response.IsNetworkError() && (polled ? !response.IsHttpError() : response.status / 100 == 2)) {
    request->State = ProtoHttpRequestState::Responsed;
    request->EndTime = RealTimeSinceStart();
    if (!polled) KeepOwnHeaders(response.headers);
    return OnAnswered(request, std::move(response.headers), std::move(response.body));
  }
  if (!polled && response.IsNetworkError()) return FailByTable(request, response);

  request->State = ProtoHttpRequestState::Reqeusted;
  const std::string warning =
      Format("request failed. request url:{0}, statusCode:{1}, requestCount:{2}{3}", request->Url, response.status,
             request->RequestCount, polled ? ", error:" + response.error : "");
  OnFailed(request, {polled ? response.error : Host::Http::StatusName(response.status), warning, response.body});
}

void HttpProtoClient::FailByTable(const RequestPtr& request, const Response& response) {
  if (response.failure == Failure::InvalidRequest) {
    return Fail(request, request->Url.empty() ? "ArgumentNull" : "InvalidOperation", response.error);
  }
  const bool cancelled = response.failure == Failure::Timeout || response.failure == Failure::Cancelled;
  request->ResultCode = cancelled ? kRequestTimeout : static_cast<int>(response.failure);
  Fail(request, cancelled ? "RequestTimeout" : Tessaroc::EnumName(response.failure), response.error);
}

void HttpProtoClient::FailSoon(const RequestPtr& request, const std::string& statusName,
                               const std::string& description) {
  Host::MainThread::Post({this, [=, this] {
                            if (statusName == "RequestTimeout") request->ResultCode = kRequestTimeout;
                            Fail(request, statusName, description);
                          }});
}

void HttpProtoClient::Fail(const RequestPtr& request, const std::string& statusName, const std::string& description) {
  request->State = ProtoHttpRequestState::Reqeusted;
  OnFailed(request, {statusName, FailureWarning(*request, statusName, description)});
}

void HttpProtoClient::FailInListener(const HttpProtoRequest& request) const {
  std::string statusName = "UnknownError";
  std::string description = "an exception of an unknown type";
  try {
    throw;
  } catch (const Tessaroc::ArgumentNullError& error) {
    statusName = "ArgumentNull";
    description = error.what();
  } catch (const Tessaroc::InvalidOperationError& error) {
    statusName = "InvalidOperation";
    description = error.what();
  } catch (const std::exception& error) {
    description = error.what();
  } catch (...) {
  }
  ReportFailure(request, {statusName, FailureWarning(request, statusName, description)});
}

void HttpProtoClient::ReportFailure(const HttpProtoRequest& request, const SendFailure& failure) const {
  // The logger is the class's, so it outlives a listener that destroys us.
  Tessaroc::ILogger& log = Tessaroc::OrSilent(Logger());
  const std::string warning = failure.warning;
  OnResponseFailed(request.ResultCode, failure.statusName);
  log.Warn(warning);
}

}  // namespace WireletHelper
