#pragma once

#include "boot/confirm_dialogs.h"
#include "shell/hot_update/hot_lang.h"

namespace Boot {

/// Opens the quit dialog when the back key is released.
class BackButtonManager final : public Host::Component {
 public:
  void OnPressEscape();

  void Describe(Host::Fields& fields) override;

 private:
  void OnCreate() override;
  void OnLateUpdate() override;

  Host::Ref<Framework::Resource::HotUpdate::HotLang> _hotLang;
  Host::Ref<UIBackConfirmSubCtrl> _confirm;
};

}  // namespace Boot
