#pragma once

#include <array>

#include "core/events/aot_event_manager.h"
#include "host/gfx/camera.h"
#include "host/ui/tween.h"
#include "shell/hot_update/hot_lang.h"
#include "shell/views/ui_ctrl.h"

namespace Framework::Resource::AssetManager {

/// The loading view: a tip, and a bar that follows the loading-progress event. It brings a camera of its own, because
/// the scene's goes with the scene.
class UILoadingCtrl final : public XUI::UICtrl {
 public:
  void Describe(Host::Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnProgress(const Utils::AOTEventManager::Payload& payload);

  Host::Ref<Host::Slider> m_slider;
  Host::Ref<Host::Text> m_tip;
  Host::Ref<HotUpdate::HotLang> m_hotLang;
  std::array<int, 3> _tipIds{8, 9, 10};
  Host::Tween m_tween;
};

}  // namespace Framework::Resource::AssetManager
