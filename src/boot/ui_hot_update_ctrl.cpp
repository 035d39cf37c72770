/*
 * Turns the hot update manager's events into what the player sees: sizes and percentages,
 * versions, a random tip and an error dialog. Enabling the panel fetches the manager and
 * subscribes the handlers, and disabling it removes them again. The size event stores the total
 * that later percent events are multiplied by. An error fills the shared dialog, whose confirm
 * button leads to Answer, and that quits, opens the store or has the current step try again.
 */
#include "boot/ui_hot_update_ctrl.h"

#include "core/events/aot_event_manager.h"
#include "core/logging/xlog.h"
#include "host/system/lifecycle.h"
#include "host/system/random.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_step.h"

namespace Boot {
namespace {

using namespace Framework::Resource::HotUpdate;
using HotHelper::FormatFileSize;
using HotUpdateErrorType::NeedStopGame;
using HotUpdateErrorType::NeedStoreDown;
using Tessaroc::Format;

// Ids for HotLang::GetText. HandleError passes its error keys to the same lookup, so a new id must
// not collide with an error key.
constexpr int kSecondTipText = 7;
// This text and the next are format strings, each filled with one version.
constexpr int kVersionFormat = 11;
constexpr int kResourceFormat = 12;
constexpr int kQuitText = 13;
constexpr int kRetryText = 14;
constexpr int kConfirmText = 15;
constexpr int kTitleText = 20;

}  // namespace

void UIHotUpdateCtrl::Describe(Host::Fields& fields) {
  UICtrl::Describe(fields);
  fields("_loading_Slider", _loading_Slider)("_txtPercent_Text", _txtPercent_Text);
  fields("_txtVersion_Text", _txtVersion_Text)("_txtResource_Text", _txtResource_Text);
  fields("_check_RectTransform", _check_RectTransform)("_txtTip_Text", _txtTip_Text)("_txtTip2_Text", _txtTip2_Text);
  fields("_uIHotConfirm_UIHotConfirmSubCtrl", _uIHotConfirm_UIHotConfirmSubCtrl)("_progressText", _progressText);
  fields("_hotLang", _hotLang);
}

void UIHotUpdateCtrl::OnCreate() {
  UICtrl::OnCreate();
  _check_RectTransform->SetActive(false);
}

void UIHotUpdateCtrl::OnFirstFrame() {
  UICtrl::OnFirstFrame();
  _txtTip2_Text->text = _hotLang->GetText(kSecondTipText);
  _loading_Slider->SetValue(0);
  // Reads " 0Mb/Mb (0%)" until the first size event brings a real total.
  ShowSizes("0Mb", "Mb", 0);
  UIHotConfirmSubCtrl& dialog = *_uIHotConfirm_UIHotConfirmSubCtrl;
  // HandleError sets the right label anew for each error, while the left label and the title are
  // set only here.
  dialog._txtRight_Text->text = _hotLang->GetText(kRetryText);
  dialog._txtLeft_Text->text = _hotLang->GetText(kQuitText);
  dialog._txtTitleNotice_Text->text = _hotLang->GetText(kTitleText);
}

// The one list of events and handlers, used for adding and for removing, so that the two cannot
// drift apart. Change has to be generic, because the handlers take different arguments.
template <class Change>
void UIHotUpdateCtrl::ChangeSubscriptions(Change change) {
  change(m_manager->_downloadPercent, &UIHotUpdateCtrl::HandlePercent);
  change(m_manager->_resourceSize, &UIHotUpdateCtrl::HandleSize);
  change(m_manager->_errorPop, &UIHotUpdateCtrl::HandleError);
  change(m_manager->_finishUpdate, &UIHotUpdateCtrl::HandleFinish);
  change(m_manager->_remoteVersionGet, &UIHotUpdateCtrl::HandleRemoteVersion);
  change(m_manager->_needUpdate, &UIHotUpdateCtrl::HandleNeedUpdate);
}

void UIHotUpdateCtrl::OnEnable() {
  m_manager = HotManager::Create();
  ChangeSubscriptions([this](auto& event, auto handler) { event.Add({this, handler}); });
}

void UIHotUpdateCtrl::OnDisable() {
  // Removal has to name the same object and method pair that was added. The test covers a manager
  // that is null by now.
  if (m_manager) ChangeSubscriptions([this](auto& event, auto handler) { event.Remove({this, handler}); });
}

void UIHotUpdateCtrl::HandleNeedUpdate() {
  _check_RectTransform->SetActive(true);
  // With three tips the index must be 0, 1 or 2, so this relies on Range leaving out its upper
  // bound.
  _txtTip_Text->text = _hotLang->GetText(_tipIds[Host::Random::Range(0, static_cast<int>(_tipIds.size()))]);
}

void UIHotUpdateCtrl::HandleSize(int64_t bytes) {
  // Has to be stored before percent events arrive: with a total of 0 they would show 0 bytes done,
  // whatever the fraction.
  _downSize = bytes;
  ShowSizes("0", FormatFileSize(bytes), 0);
}

void UIHotUpdateCtrl::HandlePercent(float fraction) {
  _loading_Slider->SetValue(fraction);
  // A fraction of 0.5 of 1048576 bytes gives 524288. The product is a float, good for about seven
  // digits, which is enough for a label.
  const auto done = static_cast<int64_t>(static_cast<float>(_downSize) * fraction);
  // Rounded down, so that 0.996 shows 99% and not 100% while data is still to come.
  ShowSizes(FormatFileSize(done), FormatFileSize(_downSize), static_cast<int>(std::floor(fraction * 100)));
}

void UIHotUpdateCtrl::ShowSizes(std::string_view done, std::string_view total, int percent) const {
  _txtPercent_Text->text = Format(" {0}/{1} ({2}%)", done, total, percent);
}

void UIHotUpdateCtrl::HandleRemoteVersion(HotVersion bootVersion, HotVersion resourceVersion) {
  _txtVersion_Text->text = Format(_hotLang->GetText(kVersionFormat), bootVersion);
  _txtResource_Text->text = Format(_hotLang->GetText(kResourceFormat), resourceVersion);
}

void UIHotUpdateCtrl::HandleError(int key) {
  Framework::Utils::AOTEventManager::BroadCast(Framework::Utils::AOTEventType::SDK_TraceEvent_HotUpdating,
                                               Tessaroc::ValueList{"fail", key});
  Framework::Debug::XLog::Error("System Error Code {0}", key);

  // The dialog is reused from error to error, so the right label and the left button's visibility
  // are set every time and nothing is left over from the last one.
  UIHotConfirmSubCtrl& dialog = *_uIHotConfirm_UIHotConfirmSubCtrl;
  dialog._txtRight_Text->text =
      _hotLang->GetText(key == NeedStoreDown || key == NeedStopGame ? kConfirmText : kRetryText);
  // With NeedStopGame the only choice is to confirm, and Answer then quits.
  dialog._btnLeft_Button->Owner().SetActive(key != NeedStopGame);
  // The error key is also the id of its message and is shown after it, so key 5 reads as text 5
  // followed by "(5)". The key is captured by value, as the answer comes long after this call.
  dialog._confirm() = {Format("{0}({1})", _hotLang->GetText(key), key), {this, [this, key] { Answer(key); }}};
  // It may be open already, with an earlier error.
  dialog._txtContent_Text->text = dialog._confirm()._content;
  dialog.Show();
}

void UIHotUpdateCtrl::Answer(int key) const {
  const HotContext& context = m_manager->_content;
  if (key == NeedStopGame) return Host::Lifecycle::RequestQuit();
  // The dialog is not hidden here, so it is still there when the player comes back from the store.
  if (key == NeedStoreDown) return Host::Platform::OpenAddress(context._wendril.value().url_store);
  _uIHotConfirm_UIHotConfirmSubCtrl->Hide();
  // The local shared_ptr keeps the step alive should ResNet make the context let go of it.
  if (const std::shared_ptr<HotStep> step = context._step) step->ResNet();
}

}  // namespace Boot
