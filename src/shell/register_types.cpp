#include "shell/register_types.h"

#include "bundles/register_types.h"
#include "render/register_types.h"
#include "shell/assets/ui_loading_ctrl.h"
#include "shell/assets/xscene_manager.h"
#include "shell/hot_update/hot_manager.h"
#include "shell/views/event_trigger_listener.h"
#include "shell/views/ui_auto_binder.h"
#include "shell/views/ui_manager.h"

namespace Framework {

void RegisterTypes() {
  Tessaroc::AssetBundleManager::RegisterTypes();
  Tessaroc::Rendering::RegisterTypes();
  Host::RegisterComponents<XUI::UIManager, XUI::UIView, XUI::UILayer, XUI::UIBlock, XUI::UITransparentRayCast,
                           XUI::UISubCtrl, XUI::UIImageMaskClick, XUI::UIAutoBinder,
                           Tessaroc::Framework::UI::EventTriggerListener>();
  Host::RegisterComponents<Resource::HotUpdate::HotManager, Resource::AssetManager::XSceneManager,
                           Resource::AssetManager::UILoadingCtrl>();
  Host::RegisterDataAssets<XUI::UISettings, Resource::HotUpdate::HotLang>();
}

}  // namespace Framework
