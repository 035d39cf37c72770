#pragma once

#include <array>

#include "boot/confirm_dialogs.h"
#include "shell/hot_update/hot_lang.h"
#include "shell/hot_update/hot_manager.h"
#include "shell/views/ui_ctrl.h"

namespace Boot {

/// The update panel. While it is enabled it shows the hot update's versions, progress and errors.
class UIHotUpdateCtrl final : public Framework::XUI::UICtrl {
 public:
  using HotVersion = Framework::Resource::HotUpdate::HotVersion;

  void HandleNeedUpdate();
  void HandleSize(int64_t bytes);
  void HandlePercent(float fraction);
  void HandleRemoteVersion(HotVersion bootVersion, HotVersion resourceVersion);
  void HandleError(int key);
  /// Nothing: Boot hides the panel after the hand-over.
  void HandleFinish() {}

  void Describe(Host::Fields& fields) override;

  Host::Ref<Host::Slider> _loading_Slider;
  Host::Ref<Host::Text> _txtVersion_Text;
  Host::Ref<Host::Text> _txtResource_Text;
  Host::Ref<Host::Text> _txtPercent_Text;
  Host::Ref<Host::SceneObject> _check_RectTransform;  ///< Shown once an update is known to be needed.
  Host::Ref<Host::Text> _txtTip2_Text;
  Host::Ref<Host::Text> _txtTip_Text;
  Host::Ref<UIHotConfirmSubCtrl> _uIHotConfirm_UIHotConfirmSubCtrl;
  std::array<int, 3> _tipIds{8, 9, 10};
  int64_t _downSize = 0;  ///< Of the last size event.
  Host::Ref<Host::Text> _progressText;
  Host::Ref<Framework::Resource::HotUpdate::HotLang> _hotLang;

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class Change>
  void ChangeSubscriptions(Change change);
  void ShowSizes(std::string_view done, std::string_view total, int percent) const;
  void Answer(int key) const;

  Host::Ref<Framework::Resource::HotUpdate::HotManager> m_manager;
};

}  // namespace Boot
