#include "shell/windows/ui_group.h"

namespace Tessaroc::Framework::UI {

int UIGroup::UIWndCount() const { return static_cast<int>(std::ranges::count_if(m_windows, &Host::Ref<UIWnd>::Get)); }

void UIGroup::OpenUIWnd(std::string_view uiName, const Host::Template& source) {
  if (const Host::Ref<UIWnd> window = GetUIWnd(uiName)) {
    std::erase(m_windows, window);
    m_windows.push_back(window);
    return window->Owner().SetActive(true);
  }
  const std::string name = source.Root()->Name();
  const Host::Ref<Host::SceneObject> object = source.Instantiate();
  object->SetName(name);
  object->SetParent(m_root);
  // Its logic is bound now, and may open other windows.
  const Host::Ref<UIWnd> window = object->AddComponent<UIWnd>();
  m_windows.push_back(window);
}

Host::Ref<UIWnd> UIGroup::GetUIWnd(std::string_view uiName) const {
  for (const Host::Ref<UIWnd>& window : m_windows) {
    if (window && window->UIName() == uiName) return window;
  }
  return {};
}

bool UIGroup::CloseUIWnd(std::string_view uiName, bool isDestroy) {
  const Host::Ref<UIWnd> window = GetUIWnd(uiName);
  if (!window) return false;
  if (isDestroy) {
    window->Owner().Destroy();
    std::erase(m_windows, window);
    RefreshDepth();
  } else {
    window->Owner().SetActive(false);
  }
  return true;
}

void UIGroup::RefreshDepth() {
  std::erase_if(m_windows, std::logical_not());
  for (int i = 0; i < std::ssize(m_windows); ++i) m_windows[i]->RefreshDepth(GroupDepth(), i);
}

}  // namespace Tessaroc::Framework::UI
