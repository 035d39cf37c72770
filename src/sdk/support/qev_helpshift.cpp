#include "sdk/support/qev_helpshift.h"

#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

void QevHelpshift::SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
  if (!sdkDelegate) return SdkLog::Error("sdkDelegate must not be null.");
  m_delegate = sdkDelegate;
  QevHelpshiftAndroid::SetDelegate(sdkDelegate);
}

void QevHelpshift::SetCustomTags(const std::string& tagsJson) {
  if (tagsJson.empty()) return SdkLog::Error("SetCustomTags tagsJson is null");
  QevHelpshiftAndroid::SetCustomTags(tagsJson);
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
