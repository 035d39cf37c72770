// The view manager's start-up, names and settings.
#include "host/gfx/camera.h"
#include "host/scene/fields.h"
#include "host/system/screen.h"
#include "shell/views/ui_log.h"
#include "shell/views/ui_manager.h"

namespace Framework::XUI {

using Tessaroc::Format;
namespace Console = Host::Console;

UIManager::UIManager() {
  RegisterAnimator(Const::KAnimTypeDefault, &Tessaroc::Construct<UIDefaultAnimator, UIAnimator>);
  RegisterAnimator(Const::KAnimTypeSlide, &Tessaroc::Construct<UISlideAnimator, UIAnimator>);
}

void UIManager::Describe(Host::Fields& fields) {
  fields("_uiSettings", _uiSettings)("_rootCanvas", m_rootCanvas)("_uiCamera", m_uiCamera);
  fields("_nonUiRoot", m_nonUiRoot)("_eventSystem", m_eventSystem)("_uiBlock", m_uiBlock);
}

void UIManager::OnCreate() {
  Console::Log("[module] start UIManager.Awake");
  MonoSingleton::OnCreate();
  InitLayers();
  CheckSerializeField();
  InitCanvasScaler();
  Console::Log("[module] end UIManager.Awake");
}

void UIManager::InitLayers() {
  Tessaroc::OrderedMap<std::string, Host::Ref<Host::SceneObject>> byName;
  for (const Host::Ref<UILayer>& layer : Owner().GetComponentsInTree<UILayer>()) {
    if (!byName.TryAdd(layer->Owner().Name(), &layer->Owner()))
      Console::Error("repeat UILayer name: " + layer->Owner().Name());
  }
  Tessaroc::ForEachEnumerator<UILayerIndex>([&](const std::string& name, UILayerIndex index) {
    if (index == UILayerIndex::LayerCount) return;
    if (!byName.Contains(name)) return Console::Error("not found UILayer: " + name);
    m_layers[index] = byName.At(name);
  });
}

void UIManager::CheckSerializeField() const {
  if (!m_rootCanvas) Console::Error("UIManager._rootCanvas is null");
  if (!m_uiCamera) Console::Error("UIManager._uiCamera is null");
  if (!m_nonUiRoot) Console::Error("UIManager._nonUiRoot is null");
  if (!m_eventSystem) Console::Error("UIManager._eventSystem is null");
  if (!m_uiBlock) Console::Error("UIManager._uiBlock is null");
}

void UIManager::InitCanvasScaler() const {
  const auto scaler = m_rootCanvas ? m_rootCanvas->Owner().GetComponent<Host::CanvasScaler>() : nullptr;
  if (!scaler) return Console::Error("not found CanvasScaler");
  const glm::ivec2 screen = Host::Screen::Size();
  const bool widerThan16To9 = static_cast<float>(screen.y) / static_cast<float>(screen.x) < 0.5625f;
  scaler->matchWidthOrHeight = widerThan16To9 ? 1 : 0;
  Console::Log(
      Format("InitCanvasScaler matchWidthOrHeight:{0} w:{1} h:{2}", scaler->matchWidthOrHeight, screen.x, screen.y));
}

std::string UIManager::GetResNameFromCtrlName(std::string_view ctrlName) {
  constexpr size_t kSuffixLength = 4;
  if (ctrlName.size() < kSuffixLength) throw Tessaroc::ArgumentError(Format("\"{0}\" names no controller", ctrlName));
  return std::string(ctrlName.substr(0, ctrlName.size() - kSuffixLength)) + ".pretil";
}

std::string UIManager::GetCtrlNameFromResName(std::string_view resName) {
  return Tessaroc::ReplaceAll(resName, ".pretil", "") + "Ctrl";
}

UILayerIndex UIManager::GetLayerIndex(std::string_view layerName) {
  const std::optional<UILayerIndex> index = Tessaroc::ParseEnum<UILayerIndex>(layerName);
  if (!index) Console::Warning(Format("not found UILayerIndex: {0}", layerName));
  return index.value_or(UILayerIndex::LayerBackGround);
}

Host::SceneObject& UIManager::GetLayerTransform(UILayerIndex layerIndex) const {
  const auto found = m_layers.find(layerIndex);
  if (found == m_layers.end()) throw Tessaroc::KeyNotFoundError(Format("not found UILayer: {0}", layerIndex));
  return *found->second;
}

Host::Vec2 UIManager::CanvasSize() {
  if (m_canvasSize.x <= 0) m_canvasSize = Host::UiFrame::Of(m_rootCanvas->Owner()).size;
  return m_canvasSize;
}

UIManager& UIManager::SetViewResLoadFunc(Loader viewResLoadFunc) {
  m_load = std::move(viewResLoadFunc);
  return *this;
}

UIManager& UIManager::RegisterAnimator(std::string_view animTypeName, AnimatorFactory animatorCreateFunc) {
  m_animators.Set(animTypeName, std::move(animatorCreateFunc));
  return *this;
}

std::unique_ptr<UIAnimator> UIManager::CreateAnimator(std::string_view animTypeName) const {
  if (animTypeName.empty()) return nullptr;
  return m_animators.At(m_animators.Contains(animTypeName) ? animTypeName : Const::KAnimTypeDefault)();
}

void UIManager::EnableLog(bool enable) { UILog::_enableLog() = enable; }

void UIManager::Callbacks::Register(const EventCallback& callback) {
  if (std::ranges::count(list, callback) == 0) return list.push_back(callback);
  Console::Error(Format("repeated RegisterUI{0}EventCallback: {1}", kind, Tessaroc::FullTypeName(typeid(callback))));
}

void UIManager::Callbacks::UnRegister(const EventCallback& callback) {
  if (std::erase(list, callback) > 0) return;
  Console::Error(Format("not found UnRegisterUI{0}EventCallback: {1}", kind, Tessaroc::FullTypeName(typeid(callback))));
}

void UIManager::Callbacks::Raise(UIEventId id, const View& view) const {
  for (const EventCallback& callback : std::vector(list)) {
    if (view) callback(id, *view->UICtrl());
  }
}

}  // namespace Framework::XUI
