#pragma once

#include "base/global.h"
#include "sdk/account/account_wrapper.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

class QevAccount final : public Android::QevAccountAndroid {
 public:
  using IDelegate = IAccountDelegate;

  // The `type` of SendSmsWithMobile.
  static constexpr const char* SEND_REGISTER_OR_BIND_CODE_WITH_MOBILE = "0";
  static constexpr const char* SEND_CHANGE_PASSWORD_CODE_WITH_MOBILE = "1";

  static QevAccount& Instance() { return Global<QevAccount>(); }

  void SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) override {
    if (!sdkDelegate) return SdkLog::Error(" `sdkDelegate` must not be null.");
    QevAccountAndroid::SetDelegate(sdkDelegate);
  }

  const std::optional<QevSession>& GetSession() const { return Session; }
};

}  // namespace Tessaroc
