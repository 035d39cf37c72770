#include "sdk/support/qev_helpshift.h"

#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

QevHelpshift& QevHelpshift::SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
  return AdoptDelegate(sdkDelegate, "sdkDelegate must not be null.", [&] {
    m_delegate = sdkDelegate;
    Wrapper().SetDelegate(sdkDelegate);
  });
}

void QevHelpshift::SetCustomTags(const std::string& tagsJson) {
  if (tagsJson.empty()) return SdkLog::Error("SetCustomTags tagsJson is null");
  Wrapper().SetCustomTags(tagsJson);
}

void QevHelpshift::DidReceiveUnreadMessagesCount(const std::string& message) {
  SdkLog::Debug(" DidReceiveUnreadMessagesCount, message: {0}.", message);
  try {
    m_delegate->vrnDidReceiveUnreadMessagesCount(Message(message).Int("hsMessagesCount"));
  } catch (const std::exception& error) {
    SdkLog::Error(" Failed to open session: {0}.", error);
  }
}

}  // namespace Tessaroc
