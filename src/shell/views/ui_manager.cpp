/*
 * Runs the life of a view from load to release. A show takes the view from the cache or the
 * loader, places it in its layer, blocks input and, once shown, culls the views under it. A hide
 * unculls them, and its completion takes the view out of the shown map and the stack, then parks
 * or releases it and moves the queues on. The shown map, stack, cache and block list must agree,
 * so a destroyed view is removed from all four.
 */
#include "shell/views/ui_manager.h"

#include <ranges>

#include "host/content/stowables.h"
#include "host/gfx/camera.h"
#include "shell/views/rect_transform_extensions.h"
#include "shell/views/ui_log.h"

namespace Framework::XUI {
namespace {

using Host::Ref;
using Host::SceneObject;
using Controller = UIManager::Controller;
namespace Console = Host::Console;

// The filter holds the span and not a copy of the layers, so it must not outlive the caller's
// array.
UIManager::Filter InLayers(std::span<const UILayerIndex> layers) {
  return [layers](UIView& view) { return std::ranges::count(layers, view.LayerIndex()) > 0; };
}

}  // namespace

Ref<SceneObject> UIManager::LoadSync(const std::string& resName) const {
  const auto loading = Host::Stowables::Instantiate(resName, &m_rootCanvas->Owner());
  if (const Ref<SceneObject> object = loading.WaitForResult()) return object;
  Console::Error("LoadSync " + resName + " failed");
  return {};
}

UIManager::View UIManager::GetView(const std::string& resName) {
  // An entry can hold a reference that has become empty; the view is then loaded again.
  if (const View* cached = m_cache.Find(resName); cached && *cached) return *cached;
  const Ref<SceneObject> object = m_load(resName);
  const View view = object ? object->GetComponent<UIView>() : View();
  if (!view || !view->UICtrl()) {
    const char* fault = !object ? " is null" : !view ? " has no UIView" : " has no UICtrl";
    Console::Error("UIManager.GetViewFromResName: " + resName + fault);
    return {};
  }
  // Lets a view that is destroyed from elsewhere drop out of the manager's lists.
  view->onDestroyed = {this, &UIManager::Forget};
  if (view->NeedCache()) m_cache.Set(resName, view);
  return view;
}

Controller UIManager::ShowViewByResName(const std::string& resName, bool anim, const DataInit& dataInitFunc) {
  // A view that is already shown returns here, before dataInitFunc, so the new data is not applied
  // to it.
  if (const View* shown = m_shown.Find(resName)) {
    Console::Warning("view: " + resName + " is already in showViewDict");
    return (*shown)->UICtrl();
  }
  const View view = GetView(resName);
  if (!view) {
    Console::Error("can not get view from resName: " + resName);
    return {};
  }
  const Controller controller = view->UICtrl();
  dataInitFunc(*controller);
  ActiveViewForShow(resName, *view);
  // By now the view is in the shown map and perhaps on the stack, so a refusal undoes this through
  // the hide path. Input has not been blocked and no event has been raised yet.
  if (!controller->IsCanShow()) {
    ProcessViewOnHidden(*view);
    return controller;
  }
  BlockFor(*view);
  m_showEvents.Raise(UIEventId::Show, view);
  // Tested again because a Show callback may have destroyed the view.
  if (view) view->Show(anim, {this, &UIManager::ProcessViewOnShown});
  return controller;
}

void UIManager::ActiveViewForShow(const std::string& resName, UIView& view) {
  SceneObject& object = view.Owner();
  // A cached view was parked under m_nonUiRoot and switched off, so it enters this branch and is
  // activated again.
  if (SceneObject& layer = GetLayerTransform(view.LayerIndex()); object.Parent().Get() != &layer) {
    object.SetParent(&layer, Host::Keep::LocalPlace);
    object.SetActive(true);
  }
  view.TryToAutoLayerByCamera(m_uiCamera);
  m_shown.Set(resName, &view);
  RectTransformExtensions::ResetLocalPosition(object);
  // The newest view goes to the back, which is the top of the stack.
  if (view.IsInStackManage()) m_stack.push_back(&view);
}

// Ends the block that ShowViewByResName raised. The views underneath are culled now and not
// earlier, so they stay as they are while the show animation runs.
void UIManager::ProcessViewOnShown(UIView& view) {
  UnBlockFor(view);
  for (const View& under : GetShownViewListUnderView(view)) {
    if (under && under->Cull()) m_cullEvents.Raise(UIEventId::Cull, under);
  }
  m_showEvents.Raise(UIEventId::Shown, &view);
}

void UIManager::HideView(std::string resName, bool anim) {
  if (!m_shown.Contains(resName)) return Console::Error("view: " + resName + " is not in showViewDict");
  const View view = m_shown.At(resName);
  if (view->IsShowing()) return Console::Error("view: " + resName + " is showing");
  if (view->IsHiding()) return Console::Error("view: " + resName + " is hiding");

  BlockFor(*view);
  m_showEvents.Raise(UIEventId::Hide, view);
  if (!view) return;
  // Done before the hide animation starts, while the view is still on the stack; its place there
  // tells which views lie under it.
  for (const View& under : GetShownViewListUnderView(*view)) {
    if (under && under->UnCull()) m_cullEvents.Raise(UIEventId::UnCull, under);
  }
  // The order matters: the view leaves the shown map before the queues advance, so a next entry
  // that shows the same view is not turned away as already shown.
  const auto complete = [this, resName](UIView& hidden) {
    UnBlockFor(hidden);
    ProcessViewOnHidden(hidden);
    m_showEvents.Raise(UIEventId::Hidden, &hidden);
    DeSequence(resName);
    DeGoToSequence(resName);
  };
  if (view) view->Hide(anim, {this, complete});
}

void UIManager::ProcessViewOnHidden(UIView& view) {
  // Removes by the view's own ResName, so the key used for the show has to be the same string.
  if (!m_shown.Remove(view.ResName())) return Console::Error("view: " + view.ResName() + " is not in showViewDict");
  if (view.IsInStackManage()) RemoveFromStack(view);
  if (!view.NeedCache()) return Host::Stowables::ReleaseInstance(&view.Owner());
  // It has left the stack, so the views above it would never uncull it.
  view.ResetCull();
  view.Owner().SetActive(false);
  view.Owner().SetParent(m_nonUiRoot, Host::Keep::LocalPlace);
}

void UIManager::RemoveFromStack(UIView& view) {
  // Searches from the top. In [A, B, C] a reverse iterator at B has a base at C, so it is stepped
  // once more to make the base point at B.
  const auto last = std::ranges::find(m_stack | std::views::reverse, View(&view));
  if (last == m_stack.rend()) return Console::Error("view: " + view.ResName() + " is not in stackView");
  m_stack.erase(std::next(last).base());
}

void UIManager::Forget(UIView& view) {
  const View gone = &view;
  while (std::ranges::count(m_blocking, gone) > 0) UnBlockFor(view);
  std::erase(m_stack, gone);
  for (auto* views : {&m_cache, &m_shown}) {
    // Searches by reference and not by name, so an entry that now holds another view under the
    // same name is kept.
    const auto found = std::ranges::find_if(*views, [&](const auto& entry) { return entry.second == gone; });
    if (found != views->end()) views->erase(found);
  }
}

std::vector<UIManager::View> UIManager::GetShownViewListUnderView(UIView& view) const {
  if (!view.CanTriggerCull()) return {};
  const auto place = std::ranges::find(m_stack, View(&view));
  // Takes the stack entries below the view: for C in [A, B, C] these are A and B. A view that is
  // not on the stack gets none from here.
  std::vector<View> under(m_stack.begin(), place == m_stack.end() ? m_stack.begin() : place);
  for (const auto& [resName, other] : m_shown) {
    // Views outside the stack count as under only from a strictly lower layer; one in the same
    // layer is left alone.
    if (!other->IsInStackManage() && other->LayerIndex() < view.LayerIndex()) under.push_back(other);
  }
  return under;
}

void UIManager::BlockFor(UIView& view) {
  m_blocking.push_back(&view);
  if (m_uiBlock) m_uiBlock->Block();
}

void UIManager::UnBlockFor(UIView& view) {
  const auto found = std::ranges::find(m_blocking, View(&view));
  // Without an entry the block is not lowered, so a view cannot take away a raise that belongs to
  // another.
  if (found == m_blocking.end()) return;
  m_blocking.erase(found);
  if (m_uiBlock) m_uiBlock->UnBlock();
}

Controller UIManager::ShowViewByPretilName(const std::string& preName, bool anim, const DataInit& dataInitFunc) {
  return ShowViewByResName(preName, anim, dataInitFunc);
}

Controller UIManager::ShowViewByCtrlName(std::string_view ctrlName, bool anim, const DataInit& dataInitFunc) {
  return ShowViewByResName(GetResNameFromCtrlName(ctrlName), anim, dataInitFunc);
}

Controller UIManager::SafeShowViewByCtrlName(std::string_view ctrlName, bool anim, const DataInit& dataInitFunc) {
  // A view that is still hiding is also found here and returned, and dataInitFunc does not run for
  // it.
  const Controller shown = GetViewByCtrlName(ctrlName);
  return shown ? shown : ShowViewByCtrlName(ctrlName, anim, dataInitFunc);
}

void UIManager::HideViewByCtrlName(std::string_view ctrlName, bool anim) {
  HideView(GetResNameFromCtrlName(ctrlName), anim);
}

void UIManager::SafeHideViewByCtrlName(std::string_view ctrlName, bool anim) {
  if (IsViewInShowingByCtrlName(ctrlName)) return HideViewByCtrlName(ctrlName, anim);
  UILog::LogFormat("ctrl: {0} is not in showViewDict", ctrlName);
}

void UIManager::HideAllWithFilter(const Filter& filter) {
  // Iterates over a copy because HideView and its callbacks can change m_shown. Each name is
  // looked up again, so a view that has gone meanwhile is skipped.
  const auto shownAtFirst = m_shown;
  for (const auto& [resName, viewAtFirst] : shownAtFirst) {
    const View* view = m_shown.Find(resName);
    if (view && (!filter || filter(**view))) HideView(resName, false);
  }
  // The go-to queue is kept.
  if (!filter) ClearSequences();
}

void UIManager::HideAllLessEqualLayer(UILayerIndex layerIndex) {
  HideAllWithFilter([layerIndex](UIView& view) { return view.LayerIndex() <= layerIndex; });
}

void UIManager::HideAllInLayers(std::span<const UILayerIndex> layers) { HideAllWithFilter(InLayers(layers)); }

bool UIManager::IsViewInShowingByCtrlName(std::string_view ctrlName) const {
  return m_shown.Contains(GetResNameFromCtrlName(ctrlName));
}

Controller UIManager::GetViewByCtrlName(std::string_view ctrlName) const {
  const View* view = m_shown.Find(GetResNameFromCtrlName(ctrlName));
  return view ? (*view)->UICtrl() : Controller();
}

int UIManager::GetActiveViewCount(const Filter& filter) const {
  int count = 0;
  // Without a filter each view adds 1; otherwise it adds the filter's result as 0 or 1.
  ForEachViews([&](UIView& view) { count += !filter || filter(view); });
  return count;
}

int UIManager::GetActiveViewCount(std::span<const UILayerIndex> layers) const {
  return GetActiveViewCount(InLayers(layers));
}

void UIManager::ForEachViews(const UIView::Callback& action) const {
  // The copy lets the action show or hide views during the loop.
  const auto shownAtFirst = m_shown;
  for (const auto& [resName, view] : shownAtFirst) {
    if (view) action(*view);
  }
}

void UIManager::OpenUIInSequence(std::string_view uiCtrlName, bool anim, DataInit dataInitFunc) {
  m_sequences.Open(ShowEntry(uiCtrlName, anim, std::move(dataInitFunc)));
}

void UIManager::OpenActionInSequence(Tessaroc::Action callback) { m_sequences.Open(ActionEntry(std::move(callback))); }

void UIManager::OpenUIInGoToSequence(std::string_view uiCtrlName, bool anim, DataInit dataInitFunc) {
  m_goToSequences.Open(ShowEntry(uiCtrlName, anim, std::move(dataInitFunc)));
}

void UIManager::OpenActionInGoToSequence(Tessaroc::Action callback) {
  m_goToSequences.Open(ActionEntry(std::move(callback)));
}

std::shared_ptr<UIManager::ISequence> UIManager::ShowEntry(std::string_view ctrlName, bool anim,
                                                           DataInit dataInitFunc) {
  auto entry = std::make_shared<UISequence>();
  // Stored as a string of its own, since the entry may wait in the queue long after the caller's
  // text is gone.
  entry->_ctrlName = ctrlName;
  entry->_anim = anim;
  entry->_dataInitFunc = std::move(dataInitFunc);
  return entry;
}

std::shared_ptr<UIManager::ISequence> UIManager::ActionEntry(Tessaroc::Action callback) {
  auto entry = std::make_shared<ActionSequence>();
  entry->_action = std::move(callback);
  return entry;
}

void UIManager::Queue::Open(std::shared_ptr<ISequence> entry) {
  entries.push_back(std::move(entry));
  // A size of 1 means the queue was empty, so the entry runs at once. It stays at the front while
  // its view is shown, and later entries wait behind it.
  if (entries.size() == 1) ExecuteHead();
}

void UIManager::Queue::Advance(std::string_view hiddenResName) {
  if (entries.empty()) return;
  const ISequence& head = *entries.front();
  // With "UILoadingCtrl" at the head, hiding "UILoading.pretil" moves the queue on and hiding
  // another view does not. An action at the head skips the test and leaves on any hide. The type
  // tag is what makes the cast valid.
  if (head._sequenceType == SequenceType::UI &&
      GetResNameFromCtrlName(static_cast<const UISequence&>(head)._ctrlName) != hiddenResName)
    return;
  // Popped before the next head runs, so that ExecuteHead finds the new entry at the front.
  entries.pop_front();
  if (!entries.empty()) ExecuteHead();
}

}  // namespace Framework::XUI
