#include "sdk/adjust/adjust_wrapper.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(IAdjustDelegate& to, const Message& message) {
  const QevFailure error = FindErrorOf(message);
  const std::string name = message.Name();
  if (name == "OnBuildShortLinkCallback") return to.OnBuildShortLinkCallback(message.FindText("shortLink"), error);
  if (name == "OnRequestPayloadCallback") return to.OnRequestPayloadCallback(message.FindText("payload"), error);
  if (name == "OnShareToMessengerCallback") return to.OnShareToMessengerCallback(error);
}

}  // namespace

void QevAdjustAndroid::SetDelegate(const Host::Ref<IAdjustDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevAdjustAndroid", callback, &Dispatch));
}

}  // namespace Tessaroc::Android
