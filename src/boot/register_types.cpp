/*
 * Registers the types of the SDK and of Wirelet, then hands the host the component classes of the
 * boot code, among them the game launcher.
 */
#include "boot/register_types.h"

#include "boot/back_button_manager.h"
#include "boot/boot.h"
#include "boot/game_launcher.h"
#include "boot/ui_hot_update_ctrl.h"
#include "sdk/register_types.h"
#include "wirelet/register_types.h"

namespace Boot {

void RegisterTypes() {
  SDK::RegisterTypes();
  WireletHelper::RegisterTypes();
  Host::RegisterComponents<Boot, HotUpdate, UIHotUpdateCtrl, UIHotConfirmSubCtrl, UIBackConfirmSubCtrl,
                           BackButtonManager, Tessaroc::Framework::GameLauncher>();
}

}  // namespace Boot
