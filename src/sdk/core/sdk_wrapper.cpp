#include "sdk/core/sdk_wrapper.h"

#include "sdk/bridge/sdk_log.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(ISdkDelegate& to, const Message& message) {
  const std::string name = message.Name();
  if (name == "OnSdkInstallSuccess") return to.OnSdkInstallSuccess("");
  if (name == "OnSdkInstallError") return to.OnSdkInstallError(ErrorOf(message));
}

}  // namespace

QevSdkAndroid::QevSdkAndroid() : JavaModule("com.tessaroc.sdk.morva3d.core.QevSdkWrapper") {
  // The SDK's Java side runs beside the host's class and in its activity. Without them its calls fail later, and this
  // line tells why.
  try {
    Host::Java::CallStatic<Host::Java::Object>("java.lang.Class", "forName", Host::Java::kPlayerClass);
  } catch (const Host::Java::JavaError&) {
    SdkLog::Error(" Unable to find {0}", Host::Java::kPlayerClass);
  }
  if (!Host::Java::CurrentActivity()) SdkLog::Error(" Unable to find currentActivity");
}

void QevSdkAndroid::SetDelegate(const Host::Ref<ISdkDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevSdkAndroid", callback, &Dispatch));
}

}  // namespace Tessaroc::Android
