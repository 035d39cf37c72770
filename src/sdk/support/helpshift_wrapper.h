#pragma once

#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// Hears from customer support.
class IHelpshiftDelegate {
 public:
  virtual ~IHelpshiftDelegate() = default;

  virtual void vrnDidReceiveUnreadMessagesCount(int count) = 0;
};

/// What a platform provides of customer support.
class BaseHelpshiftWrapper {
 public:
  virtual ~BaseHelpshiftWrapper() = default;

  virtual void SetDelegate(const Host::Ref<IHelpshiftDelegate>& callback) = 0;
  virtual void ShowConversation() = 0;
  virtual void ShowFAQs() = 0;
  virtual void RequestUnreadMessagesCount(bool isRemote) = 0;
  virtual void SetCustomTags(const std::string& tagsJson) = 0;
};

namespace Android {

class QevHelpshiftAndroid : public BaseHelpshiftWrapper, protected JavaModule {
 public:
  QevHelpshiftAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevHelpshiftWrapper") {}

  void SetDelegate(const Host::Ref<IHelpshiftDelegate>& callback) override;
  void ShowConversation() override { Call("showConversation"); }
  void ShowFAQs() override { Call("showFAQs"); }
  void RequestUnreadMessagesCount(bool isRemote) override { Call("RequestUnreadMessageCount", isRemote); }
  void SetCustomTags(const std::string& tagsJson) override { Call("setCustomTags", tagsJson); }
};

}  // namespace Android

}  // namespace Tessaroc
