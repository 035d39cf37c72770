#include "shell/windows/window_manager.h"

#include "base/format.h"
#include "bundles/loader/asset_bundle_manager.h"
#include "host/system/package.h"
#include "host/ui/ui_dispatcher.h"

namespace Tessaroc::Framework::UI {
namespace {

using Loader = AssetBundleManager::Runtime::AssetBundleManager;

Host::Ref<Host::SceneObject> MakeUiObject(std::string name, const Host::Ref<Host::SceneObject>& parent) {
  const auto object = Host::SceneObject::Create(std::move(name), parent);
  object->SetLayer(std::max(Host::Package::LayerByName("UI"), 0));
  return object;
}

void GiveBack(const UIPretilData& data) {
  // A loader that the game has disposed of holds nothing any more.
  if (Loader::IsInitialize()) Loader::UnLoad(data.Path);
}

}  // namespace

void UIManager::Init() {
  m_uiRoot = MakeUiObject("UIRoot", {});
  ForEachEnumerator<EWindowLayer>(
      [&](const char* name, EWindowLayer layer) { m_groups.try_emplace(layer, layer, MakeUiObject(name, m_uiRoot)); });
  MakeUiObject("EventSystem", m_uiRoot)->AddComponent<Host::UiDispatcher>();
  m_uiRoot->KeepAcrossScenes();
}

void UIManager::Shutdown() {
  if (m_uiRoot) m_uiRoot->Destroy();
  for (const auto& [name, data] : std::exchange(m_templates, {})) GiveBack(data);
}

void UIManager::OpenWindow(const std::string& uiName, EWindowLayer layer, OpenUICallback callback) {
  OpenWindow(defaultPath, uiName, layer, std::move(callback));
}

void UIManager::OpenWindow(const std::string& path, const std::string& uiName, EWindowLayer layer,
                           OpenUICallback callback) {
  if (!GetGroup(layer)) return Host::Console::Error(Format("找不到指定的层级:{0}", layer));
  if (m_templates.contains(uiName)) return Show(uiName, layer, callback);
  Loader::Load(path + uiName, false,
               {this, [=, this](const Host::Ref<Host::Asset>& asset) {
                  OnTemplateLoaded({uiName, path + uiName, asset.As<Host::Template>()}, layer, callback);
                }});
}

void UIManager::OnTemplateLoaded(UIPretilData loaded, EWindowLayer layer, const OpenUICallback& callback) {
  // Two openings in quick succession both load; the cache keeps one reference.
  if (!loaded.Pretil || !m_templates.try_emplace(loaded.Name, loaded).second) GiveBack(loaded);
  if (m_templates.contains(loaded.Name)) return Show(loaded.Name, layer, callback);
  Host::Console::Error(Format("加载UI失败, ui name = {0}", loaded.Name));
}

void UIManager::Show(const std::string& uiName, EWindowLayer layer, const OpenUICallback& callback) {
  UIGroup& group = m_groups.at(layer);
  group.OpenUIWnd(uiName, *m_templates.at(uiName).Pretil);
  group.RefreshDepth();
  callback(group.GetUIWnd(uiName));
}

void UIManager::CloseWindow(const std::string& uiName, bool isDestroy) {
  for (auto& [layer, group] : m_groups) {
    if (group.CloseUIWnd(uiName, isDestroy)) break;
  }
  if (!isDestroy) return;
  if (const auto cached = m_templates.extract(uiName)) GiveBack(cached.mapped());
}

UIGroup* UIManager::GetGroup(EWindowLayer layer) {
  const auto found = m_groups.find(layer);
  return found == m_groups.end() ? nullptr : &found->second;
}

Host::Ref<UIWnd> UIManager::GetUIWnd(std::string_view uiName) const {
  for (const auto& [layer, group] : m_groups) {
    if (const Host::Ref<UIWnd> window = group.GetUIWnd(uiName)) return window;
  }
  return {};
}

Host::Ref<UIWnd> UIManager::GetUIWnd(std::string_view uiName, EWindowLayer layer) {
  const UIGroup* group = GetGroup(layer);
  return group ? group->GetUIWnd(uiName) : nullptr;
}

}  // namespace Tessaroc::Framework::UI
