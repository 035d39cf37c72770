#pragma once

#include <optional>
#include <string>

#include "base/delegate.h"
#include "base/value.h"
#include "host/scene/component.h"
#include "sdk/bridge/qev_error.h"

namespace Tessaroc::Internal {

/// The SDK's web requests. Each ends in exactly one callback, unless this component is destroyed first. Nothing is
/// retried, and no form value or signature is logged.
class QevRequestUtil final : public Host::Component {
 public:
  using PostRequestSuccess = Delegate<void(const ValueMap& data)>;
  using PostRequestError = Delegate<void(const QevError& error)>;
  using PostRequestSuccessWithContext = Delegate<void(const ValueMap& data, const Value& context)>;
  using PostRequestErrorWithContext = Delegate<void(const QevError& error, const Value& context)>;
  using GetRequestSuccess = Delegate<void(const std::string& data)>;
  using GetRequestError = Delegate<void(const std::string& error)>;
  using RegisterCallback = Delegate<void(const std::string& data)>;

  /// Empty until QevSdk is first used.
  static Host::Ref<QevRequestUtil> Instance();

  /// A signed form, whose answer is a JSON object. Without a form it only logs.
  void PostQevidUrl(std::string url, const std::optional<TextMap>& formData, const TextMap& headers,
                    PostRequestSuccess onSuccess, PostRequestError onError);
  void PostQevidUrlWithContext(std::string url, const std::optional<TextMap>& formData, const TextMap& headers,
                               PostRequestSuccessWithContext onSuccess, PostRequestErrorWithContext onError,
                               Value context);

  /// The same, but only an answer whose "status" is 1 is a success; any other has its code under "error".
  void PostUrl(std::string url, const std::optional<TextMap>& formData, const TextMap& headers,
               PostRequestSuccess onSuccess, PostRequestError onError);

  /// Not signed.
  void GetUrl(const std::string& url, const TextMap& formData, GetRequestSuccess onSuccess, PostRequestError onError);

  /// The value of the "Authorization" header.
  static std::string MakeSigV3Static(std::string_view data);
  std::string MakeSigV3(std::string_view data) const { return MakeSigV3Static(data); }

  /// Base64 of the hexadecimal text of the HMAC, with each character outside ASCII taken as a question mark.
  static std::string Hmac256Static(std::string_view key, std::string_view data);
  std::string Hmac256(std::string_view key, std::string_view data) const { return Hmac256Static(key, data); }

 private:
  void OnCreate() override;
};

}  // namespace Tessaroc::Internal
