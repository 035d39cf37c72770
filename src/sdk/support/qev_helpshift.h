#pragma once

#include "sdk/bridge/qev_facade.h"
#include "sdk/support/helpshift_wrapper.h"

namespace Tessaroc {

/// Customer support.
class QevHelpshift final : public QevFacade<QevHelpshift, Android::QevHelpshiftAndroid> {
 public:
  using IDelegate = IHelpshiftDelegate;

  QevHelpshift& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate);
  void ShowConversation() { Wrapper().ShowConversation(); }
  void ShowFAQs() { Wrapper().ShowFAQs(); }
  void RequestUnreadMessagesCount(bool isRemote) { Wrapper().RequestUnreadMessagesCount(isRemote); }
  void SetCustomTags(const std::string& tagsJson);

  /// For a platform that hands its message to the facade.
  void DidReceiveUnreadMessagesCount(const std::string& message);

 private:
  Host::Ref<IDelegate> m_delegate;
};

}  // namespace Tessaroc
