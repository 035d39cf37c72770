#include "sdk/support/helpshift_wrapper.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(IHelpshiftDelegate& to, const Message& message) {
  if (message.Name() == "vrnDidReceiveUnreadMessagesCount")
    to.vrnDidReceiveUnreadMessagesCount(message.Int("hsMessagesCount"));
}

}  // namespace

void QevHelpshiftAndroid::SetDelegate(const Host::Ref<IHelpshiftDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevHelpshiftAndroid", callback, &Dispatch));
}

}  // namespace Tessaroc::Android
