/*
 * Shows loading progress from broadcast events on a slider, which it moves with short tweens.
 * Enabling resets the bar, picks a tip and starts listening; disabling undoes the listening and
 * switches the scene-change camera off.
 */
#include "shell/assets/ui_loading_ctrl.h"

#include "host/scene/fields.h"
#include "host/system/random.h"
#include "shell/assets/xscene_manager.h"

namespace Framework::Resource::AssetManager {

using Utils::AOTEventManager;
using Utils::AOTEventType::Loading_Progress_Event;

void UILoadingCtrl::Describe(Host::Fields& fields) {
  UICtrl::Describe(fields);
  fields("_loading_Slider", m_slider)("_txtTip_Text", m_tip)("_hotLang", m_hotLang);
}

void UILoadingCtrl::OnEnable() {
  // Boot makes the scene-change camera; a view shown without one leaves the cameras as they are.
  if (const Host::Ref<Host::Camera> camera = XSceneManager::_changeMapCamera()) {
    XSceneSetting::SetCameraStack(Tessaroc::Rendering::CameraExtensions::GetKeshAdditionalCameraData(*camera));
    camera->SetEnabled(true);
  }
  // A tween left from an earlier showing would otherwise move the bar away from 0 again.
  m_tween.Kill();
  m_slider->SetValue(0);
  // The upper bound counts as excluded: an index of 0, 1 or 2 picks tip 8, 9 or 10.
  m_tip->text = m_hotLang->GetText(_tipIds[Host::Random::Range(0, static_cast<int>(_tipIds.size()))]);
  AOTEventManager::AddListener(Loading_Progress_Event, {this, &UILoadingCtrl::OnProgress});
}

void UILoadingCtrl::OnDisable() {
  // Names the same object and method as AddListener did, so that the two match.
  AOTEventManager::RemoveListener(Loading_Progress_Event, {this, &UILoadingCtrl::OnProgress});
  if (const Host::Ref<Host::Camera> camera = XSceneManager::_changeMapCamera()) camera->SetEnabled(false);
}

void UILoadingCtrl::OnProgress(const AOTEventManager::Payload& payload) {
  const float progress = payload.value().at(0).Get<float>();
  m_tween.Kill();
  // High values skip the tween. The final 1 thus fills the bar at once, before SceneStack hides
  // the view; a 0.4 would glide there.
  if (progress >= 0.95f) return m_slider->SetValue(progress);
  const auto get = [slider = m_slider] { return slider->Value(); };
  const auto set = [slider = m_slider](float value) { slider->SetValue(value); };
  m_tween = Host::Tween::To(m_slider, get, set, progress, 0.1f);
  // Ends on the exact target. The functions hold the slider rather than the view, and this one
  // checks that it is still there.
  m_tween.OnComplete([slider = m_slider, progress] {
    if (slider) slider->SetValue(progress);
  });
}

}  // namespace Framework::Resource::AssetManager
