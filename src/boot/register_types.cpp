#include "boot/register_types.h"

#include "boot/back_button_manager.h"
#include "boot/boot.h"
#include "boot/ui_hot_update_ctrl.h"
#include "sdk/register_types.h"

namespace Boot {

void RegisterTypes() {
  SDK::RegisterTypes();
  Host::RegisterComponents<Boot, HotUpdate, UIHotUpdateCtrl, UIHotConfirmSubCtrl, UIBackConfirmSubCtrl,
                           BackButtonManager>();
}

}  // namespace Boot
