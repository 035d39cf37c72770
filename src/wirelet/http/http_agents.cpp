#include "wirelet/http/http_agents.h"

#include "base/scope_exit.h"
#include "core/pools/resource_pool.h"
#include "host/system/console.h"

namespace WireletHelper::Http {
namespace {

using Host::Clock::RealTimeSinceStart;
using Host::Http::Request;
using Host::Http::Response;
using Tessaroc::Format;

constexpr Tessaroc::LazyLogger<"MorvaHttpAgent"> kLog;

struct InfoPool {
  Tessaroc::Core::ResourcePools::ResourcePool<HttpRequestInfo> records{
      [] { return std::make_shared<HttpRequestInfo>(); }, &HttpRequestInfo::Init};
};

HttpRequestInfo Describe(bool success, const std::string& url, const Response& response, double start, size_t sent) {
  HttpRequestInfo info;
  info.SetValue(success, url, response.status, RealTimeSinceStart() - start, sent, response.body.size());
  return info;
}

/// What the client agent does with the end of a request.
struct ClientEnding {
  void operator()(Response& response) const {
    if (response.IsNetworkError()) return Fail(response.error);
    const bool success = response.status / 100 == 2;
    const bool dropsBody = !success && !isPost && !callback.TakesRecord();
    if (!success) {
      Host::Console::Warning(Format("http {0} response not success, code:{1}, url:{2}", isPost ? "post" : "get",
                                    Host::Http::StatusName(response.status), dropsBody ? fullUrl : url));
    }
    HttpRequestInfo info = Describe(success, url, response, start, sent);
    callback(std::move(info), dropsBody ? HttpData() : std::move(response.body));
  }

  void Fail(std::string_view error) const {
    const char* const format =
        isPost ? "http post throw exception:{0}, url:{1} StackTrace: " : "http get throw exception:{0}, url:{1}";
    Host::Console::Warning(Format(format, error, url));
    callback({}, std::nullopt);
  }

  bool isPost;
  std::string url;
  std::string fullUrl;
  size_t sent;
  HttpCallback callback;
  double start = RealTimeSinceStart();
};

Host::Routine Carry(Request request, std::string url, int timeoutSeconds, HttpCallback callback) {
  const char* const verb = request.method == "POST" ? "Post" : "Get";
  const double start = RealTimeSinceStart();
  request.timeout = std::chrono::seconds(timeoutSeconds);
  request.expectContinue = true;
  Host::Http::Transfer transfer(std::move(request));
  co_await Host::Finished(&transfer);

  Response& response = transfer.Result();
  const bool success = !response.IsError();
  if (!success) {
    kLog->WarnFormat("{0} request to {1} failed. ErrorCode={2}, Error={3}", verb, transfer.Url(), response.status,
                     response.error);
  }
  HttpRequestInfo info = Describe(success, success ? url : transfer.Url(), response, start, response.uploadedBytes);
  callback(std::move(info), success ? std::move(response.body) : HttpData());
}

}  // namespace

std::shared_ptr<HttpRequestInfo> HttpUtils::GetHttpRequestInfo() {
  return Tessaroc::Global<InfoPool>().records.Obtain();
}

void HttpUtils::RecycleHttpRequestInfo(std::shared_ptr<HttpRequestInfo> item) {
  Tessaroc::Global<InfoPool>().records.Recycle(std::move(item));
}

std::string HttpUtils::GenGetRequestUrl(std::string url, const TextMap& args) {
  char separator = '?';
  for (const auto& [key, value] : args) url += std::exchange(separator, '&') + key + '=' + value;
  return url;
}

void HttpCallback::operator()(HttpRequestInfo info, const HttpData& data) const {
  if (!m_full) return m_plain(data);
  const std::shared_ptr<HttpRequestInfo> record = HttpUtils::GetHttpRequestInfo();
  const Tessaroc::ScopeExit giveBack([&] { HttpUtils::RecycleHttpRequestInfo(record); });
  *record = std::move(info);
  m_full(*record, data);
}

void HttpAgent::SetTimeOutSecond(int seconds) {
  if (seconds <= 0) throw Tessaroc::ArgumentOutOfRangeError(Format("a time-out of {0} seconds", seconds));
  m_timeoutSeconds = seconds;
}

void HttpAgent::PostBytes(const std::string& url, Bytes postData, const TextMap& header, HttpCallback callback) {
  Send({.url = url, .method = "POST", .body = std::move(postData)}, url, header, std::move(callback));
}

void HttpAgent::GetByArgs(const std::string& url, const TextMap& args, const TextMap& header, HttpCallback callback) {
  Send({.url = HttpUtils::GenGetRequestUrl(url, args)}, url, header, std::move(callback));
}

void HttpAgent::Send(Request request, const std::string& url, const TextMap& header, HttpCallback callback) {
  const ClientEnding ending{request.method == "POST", url, request.url, request.body.size(), std::move(callback)};
  if (!m_channel) return ending.Fail("the agent has been disposed");
  for (const auto& [name, value] : header) {
    // A body must not go out without the type that it was given, so a bad one fails the request.
    if (Host::Http::IsValidHeader(name, value) || (ending.isPost && name == "Content-Type"))
      request.headers.Set(name, value);
  }
  request.timeout = std::chrono::seconds(m_timeoutSeconds);
  m_channel->Send(std::move(request), ending);
}

Host::Routine MorvaHttpAgent::PostBytes(std::string url, Bytes postData, TextMap header, HttpCallback callback) const {
  return Carry({url, "POST", std::move(header), std::move(postData)}, url, m_timeOut, std::move(callback));
}

Host::Routine MorvaHttpAgent::GetRequest(std::string url, const TextMap& args, TextMap header,
                                         HttpCallback callback) const {
  return Carry({HttpUtils::GenGetRequestUrl(url, args), "GET", std::move(header)}, url, m_timeOut, std::move(callback));
}

void MorvaHttpAgent::Post(std::string url, Bytes postData, TextMap header, HttpCallback callback) {
  StartRoutine(PostBytes(std::move(url), std::move(postData), std::move(header), std::move(callback)));
}

void MorvaHttpAgent::Get(std::string url, const TextMap& args, TextMap header, HttpCallback callback) {
  StartRoutine(GetRequest(std::move(url), args, std::move(header), std::move(callback)));
}

}  // namespace WireletHelper::Http
