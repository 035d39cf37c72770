/*
 * Registers a Java proxy whose messages are queued and later handed to the callback on the main
 * thread.
 */
#include "sdk/advertising/advertising_wrapper.h"

namespace Tessaroc::Android {

void QevAdvertisingAndroid::SetDelegate(const Host::Ref<IQevAdvertisingNativeCallback>& callback) {
  // The check runs at delivery, since the callback may have gone while the message waited.
  const auto deliver = [callback](const std::string& json) {
    if (callback) callback->OnAdvertisingCommon(json);
  };
  Call("setDelegate", Host::Java::Bridge::Current().MakeProxy(
                          "com.tessaroc.sdk.morva3d.advertising.QevAdvertisingMorvaCallBack", "onAdvertisingCommon",
                          Queueing("QevAdvertisingAndroid", Messages::Plain, deliver)));
}

}  // namespace Tessaroc::Android
