#pragma once

#include "base/global.h"
#include "sdk/support/helpshift_wrapper.h"

namespace Tessaroc {

/// Customer support.
class QevHelpshift final : public Android::QevHelpshiftAndroid {
 public:
  using IDelegate = IHelpshiftDelegate;

  static QevHelpshift& Instance() { return Global<QevHelpshift>(); }

  void SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) override;
  void SetCustomTags(const std::string& tagsJson) override;

  /// For a platform that hands its message to the facade.
  void DidReceiveUnreadMessagesCount(const std::string& message);

 private:
  Host::Ref<IDelegate> m_delegate;
};

}  // namespace Tessaroc
