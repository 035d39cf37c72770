#include "sdk/core/sdk_wrapper.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(ISdkDelegate& to, const Message& message) {
  const std::string name = message.Name();
  if (name == "OnSdkInstallSuccess") return to.OnSdkInstallSuccess("");
  if (name == "OnSdkInstallError") return to.OnSdkInstallError(ErrorOf(message));
}

}  // namespace

void QevSdkAndroid::SetDelegate(const Host::Ref<ISdkDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevSdkAndroid", callback, &Dispatch));
}

}  // namespace Tessaroc::Android
