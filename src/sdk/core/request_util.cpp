/*
 * Sends the SDK's web requests as coroutines on a host component and reports the outcome through
 * callbacks. A POST goes from PostUrl or PostQevidUrlWithContext into PostQevidUrl, which signs
 * the form and starts the routine; a GET skips the signing. The signature uses the game id and key
 * from QevSettings, and each form also gets the domain and the SDK version. The routines belong to
 * the component, which OnCreate publishes for Instance to find.
 */
#include "sdk/core/request_util.h"

#include <map>

#include "base/crypto.h"
#include "base/text.h"
#include "base/utf8.h"
#include "host/net/http.h"
#include "host/system/console.h"
#include "sdk/bridge/qev_settings.h"
#include "sdk/core/qev_sdk.h"

namespace Tessaroc::Internal {

namespace {

namespace Http = Host::Http;

// Applies to POST and GET alike.
constexpr std::chrono::seconds kTimeout(20);

// Holds the link between OnCreate, which fills it, and Instance, which reads it.
struct Current {
  Host::Ref<QevRequestUtil> instance;
};

std::string AsAscii(std::string_view text) {
  std::string ascii;
  // Works on whole characters and not on bytes, so a letter of two bytes such as é gives one
  // question mark: "né" becomes "n?".
  for (const char32_t character : Utf8::Decode(text)) ascii += character < 0x80 ? static_cast<char>(character) : '?';
  return ascii;
}

// Applies the same spelling to keys and values, which lets one function make both the encoded body
// and the plain text to be signed. Fields a=1 and b=2 give "a=1&b=2"; no fields give an empty
// text.
std::string JoinFields(const auto& fields, auto spell) {
  std::vector<std::string> pairs;
  for (const auto& [key, value] : fields) pairs.push_back(spell(key) + "=" + spell(value));
  return Join(pairs, "&");
}

Http::Request SignedRequest(std::string url, const TextMap& formData, const TextMap& headers) {
  // The map puts the fields in order of their keys, so the signed text does not depend on the
  // order in which the caller added them.
  std::map<std::string, std::string> sorted(formData.begin(), formData.end());
  // These two are set after the copy and replace any caller's fields of the same names.
  sorted["domain"] = QevSettings::Instance().domain;
  sorted["sdk_version"] = QevSdk::Instance().GetSdkVersion();

  Http::Request request{.url = std::move(url),
                        .method = "POST",
                        .body = ToBytes(JoinFields(sorted, &PercentEncode)),
                        .timeout = kTimeout};
  request.headers.Set("Content-Type", "application/x-www-form-urlencoded");
  // The signature covers the plain spelling while the body carries the encoded one. A value "x y"
  // is signed as "x y" but sent as "x%20y"; both come from the same sorted fields, so their order
  // agrees.
  request.headers.Set("Authorization", QevRequestUtil::MakeSigV3Static(JoinFields(sorted, std::identity())));
  if (const std::string seid = QevSdkUtils::Instance().GetSeID(); !seid.empty()) request.headers.Set("qev-seid", seid);
  for (const auto& [name, value] : headers) request.headers.Set(name, value);
  return request;
}

// The parameters are taken by value because the routine goes on after its caller has returned;
// references would dangle at the first wait.
Host::Routine PostQevidRequest(Http::Request request, QevRequestUtil::PostRequestSuccess onSuccess,
                               QevRequestUtil::PostRequestError onError) {
  Http::Transfer transfer(std::move(request));
  co_await Host::Finished(&transfer);
  const Http::Response& response = transfer.Result();
  // An empty answer without a transport error gets its own code, kEmptyAnswer, so callers can tell
  // it from a failed request.
  if (!response.IsError() && response.body.empty()) {
    SdkLog::Debug("Response from passport server is empty.");
    co_return onError(QevError::E(QevError::kEmptyAnswer));
  }
  std::string problem = response.error;
  try {
    // The try spans both the parsing and the success callback, so an exception from either ends in
    // onError with kRequestFailed.
    if (!response.IsError()) co_return onSuccess(Message(AsText(response.body)).Members());
  } catch (const std::exception& error) {
    problem = ErrorText(error);
  }
  SdkLog::Debug("[qev] Could not parse response: {0}，{1}", problem, transfer.Url());
  SdkLog::Debug("Failed to request to passport server.");
  onError(QevError::E(QevError::kRequestFailed));
}

Host::Routine GetRequest(Http::Request request, QevRequestUtil::GetRequestSuccess onSuccess,
                         QevRequestUtil::PostRequestError onError) {
  Http::Transfer transfer(std::move(request));
  co_await Host::Finished(&transfer);
  const Http::Response& response = transfer.Result();
  // Unlike in the POST routine, an empty answer and a failed transfer share one error code here;
  // just the log line differs. The text is passed on unparsed.
  if (response.IsError() || response.body.empty()) {
    SdkLog::Warn(response.IsError() ? "[qev] Failed to request to passport server."
                                    : "[qev] Response from passport server is empty.");
    co_return onError(QevError::E(QevError::kRequestFailed));
  }
  const std::string text(AsText(response.body));
  SdkLog::Debug("result: {0}", text);
  onSuccess(text);
}

}  // namespace

Host::Ref<QevRequestUtil> QevRequestUtil::Instance() { return Global<Current>().instance; }
void QevRequestUtil::OnCreate() { Global<Current>().instance = this; }

void QevRequestUtil::PostQevidUrl(std::string url, const std::optional<TextMap>& formData, const TextMap& headers,
                                  PostRequestSuccess onSuccess, PostRequestError onError) {
  if (!formData)
    return Host::Console::Error(
        "[qev] Failed to call QevRequest.Request(), the `formData` parameter must not be null.");
  StartRoutine(
      PostQevidRequest(SignedRequest(std::move(url), *formData, headers), std::move(onSuccess), std::move(onError)));
}

void QevRequestUtil::PostQevidUrlWithContext(std::string url, const std::optional<TextMap>& formData,
                                             const TextMap& headers, PostRequestSuccessWithContext onSuccess,
                                             PostRequestErrorWithContext onError, Value context) {
  // The callbacks and the context are copied into the lambdas, since the answer comes after this
  // call has returned.
  PostQevidUrl(
      std::move(url), formData, headers, [=](const ValueMap& data) { onSuccess(data, context); },
      [=](const QevError& error) { onError(error, context); });
}

void QevRequestUtil::PostUrl(std::string url, const std::optional<TextMap>& formData, const TextMap& headers,
                             PostRequestSuccess onSuccess, PostRequestError onError) {
  // A second check on top of the transport: {"status": 0, "error": 7} arrives as a good response
  // but ends in onError with the error made from 7. The same onError is also passed to
  // PostQevidUrl for transport and parse failures.
  const auto checkStatus = [=](const ValueMap& data) {
    const Message answer = Message::Of(data);
    if (answer.Number("status") == 1) return onSuccess(data);
    SdkLog::Debug("Server responses an error.");
    const QevError error = QevError::E(answer.Number("error"));
    // Guarded, or a callback that throws would be told of a second failure.
    Host::Console::Guard([&] { onError(error); });
  };
  PostQevidUrl(std::move(url), formData, headers, checkStatus, onError);
}

void QevRequestUtil::GetUrl(const std::string& url, const TextMap& formData, GetRequestSuccess onSuccess,
                            PostRequestError onError) {
  // Fields keep the order of the given map, as nothing is signed: a=1 and b=2 give "url?a=1&b=2".
  Http::Request request{.url = Format("{0}?{1}", url, JoinFields(formData, &PercentEncode)), .timeout = kTimeout};
  StartRoutine(GetRequest(std::move(request), std::move(onSuccess), std::move(onError)));
}

std::string QevRequestUtil::MakeSigV3Static(std::string_view data) {
  return Format("Vrn {0}:{1}", QevSettings::QevGameId(), Hmac256Static(QevSettings::QevGameKey(), data));
}

std::string QevRequestUtil::Hmac256Static(std::string_view key, std::string_view data) {
  // The Base64 step encodes the hexadecimal text, not the raw hash: 32 bytes become 64 hex digits,
  // and those become 88 Base64 characters. Encoding the raw bytes would give 44 and a different
  // signature.
  return Crypto::ToBase64(AsBytes(ToHex(Crypto::HmacSha256(AsBytes(AsAscii(key)), AsBytes(AsAscii(data))))));
}

}  // namespace Tessaroc::Internal
