#pragma once

#include <memory>
#include <optional>

#include "host/scene/component.h"
#include "wirelet/codec/protocol_types.h"
#include "wirelet/http/http_channel.h"

// Plain HTTP, for callers that need no packets. Main thread only.
namespace WireletHelper::Http {

/// How a request ended. It is lent for the time of a callback.
struct HttpRequestInfo {
  static void Init(HttpRequestInfo& item) { item = {}; }
  void SetValue(bool success, std::string url, int64_t httpCode, float costTime, int reqBodySize, int rspBodySize) {
    *this = {success, std::move(url), httpCode, costTime, reqBodySize, rspBodySize};
  }

  bool IsSuccess = false;
  std::string Url;
  int64_t HttpCode = 0;
  float CostTime = 0;  ///< In seconds.
  int ReqBodySize = 0;
  int RspBodySize = 0;
};

struct HttpUtils {
  static std::shared_ptr<HttpRequestInfo> GetHttpRequestInfo();
  static void RecycleHttpRequestInfo(std::shared_ptr<HttpRequestInfo> item);

  /// Appends the arguments as they are: the caller escapes them.
  static std::string GenGetRequestUrl(std::string url, const TextMap& args);
};

using HttpData = std::optional<Bytes>;
using HttpRequestCallback = Delegate<void(const HttpRequestInfo& info, const HttpData& data)>;

/// A callback that takes the data alone, or the record and the data; or none.
class HttpCallback {
 public:
  HttpCallback(std::nullptr_t = nullptr) {}
  HttpCallback(std::invocable<const HttpData&> auto plain) : m_plain(std::move(plain)) {}
  HttpCallback(std::invocable<const HttpRequestInfo&, const HttpData&> auto full) : m_full(std::move(full)) {}

  bool TakesRecord() const { return static_cast<bool>(m_full); }
  void operator()(HttpRequestInfo info, const HttpData& data) const;

 private:
  Delegate<void(const HttpData&)> m_plain;
  HttpRequestCallback m_full;
};

/// Calls back from posted work. Without an answer there is no data, and the record is blank. The body of an error
/// status is handed over, except to a GET's plain callback.
class HttpAgent {
 public:
  /// For a whole request. Throws ArgumentOutOfRangeError below 1.
  void SetTimeOutSecond(int seconds);

  void PostBytes(const std::string& url, Bytes postData, const TextMap& header, HttpCallback callback);
  void GetByArgs(const std::string& url, const TextMap& args, const TextMap& header, HttpCallback callback);

  void Post(const std::string& url, Bytes postData, const TextMap& header, HttpCallback callback) {
    PostBytes(url, std::move(postData), header, std::move(callback));
  }
  void Get(const std::string& url, const TextMap& args, const TextMap& header, HttpCallback callback) {
    GetByArgs(url, args, header, std::move(callback));
  }

  /// Fails the requests under way. Later ones fail inside the call.
  void Dispose() { m_channel.reset(); }

 private:
  void Send(Host::Http::Request request, const std::string& url, const TextMap& header, HttpCallback callback);

  std::unique_ptr<HttpChannel> m_channel = std::make_unique<HttpChannel>();
  int m_timeoutSeconds = 15;
};

/// Carries each request in a routine, which ends without a callback when the component is destroyed. A failure of any
/// kind gives no data.
class MorvaHttpAgent final : public Host::Component {
 public:
  /// 0 means no limit.
  void SetTimeoutSecond(int seconds) { m_timeOut = seconds; }

  // These return the routine without starting it.
  Host::Routine PostBytes(std::string url, Bytes postData, TextMap header, HttpCallback callback) const;
  Host::Routine GetRequest(std::string url, const TextMap& args, TextMap header, HttpCallback callback) const;

  void Post(std::string url, Bytes postData, TextMap header, HttpCallback callback);
  void Get(std::string url, const TextMap& args, TextMap header, HttpCallback callback);

 private:
  int m_timeOut = 15;
};

}  // namespace WireletHelper::Http
