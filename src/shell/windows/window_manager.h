#pragma once

#include <map>

#include "core/modules/framework_entry.h"
#include "shell/windows/ui_group.h"

namespace Tessaroc::Framework::UI {

/// Gets nothing when the template's root has another name than the window.
using OpenUICallback = Delegate<void(const Host::Ref<UIWnd>&)>;

struct UIPretilData {
  std::string Name;
  std::string Path;  ///< As the bundle loader knows it.
  Host::Ref<Host::Template> Pretil;
};

/// The module framework's windows: eight layers below "UIRoot", filled from templates of the bundle loader. It has
/// nothing to do with the view manager Framework::XUI::UIManager.
class UIManager final : public FrameworkModule, public Trackable {
 public:
  static constexpr const char* defaultPath = "ui/";

  void Init() override;
  void Update(float, float) override {}
  void LateUpdate() override {}
  void Shutdown() override;

  /// Opens at once when the template is cached, and otherwise in a later frame. A failure is logged and calls nobody.
  void OpenWindow(const std::string& uiName, EWindowLayer layer, OpenUICallback callback = {});
  void OpenWindow(const std::string& path, const std::string& uiName, EWindowLayer layer, OpenUICallback callback = {});

  /// Hides the window, or destroys it and gives its template back.
  void CloseWindow(const std::string& uiName, bool isDestroy);

  /// Null for a value that is no layer.
  UIGroup* GetGroup(EWindowLayer layer);
  /// From the lowest layer that has one of that name.
  Host::Ref<UIWnd> GetUIWnd(std::string_view uiName) const;
  Host::Ref<UIWnd> GetUIWnd(std::string_view uiName, EWindowLayer layer);

 private:
  void OnTemplateLoaded(UIPretilData loaded, EWindowLayer layer, const OpenUICallback& callback);
  void Show(const std::string& uiName, EWindowLayer layer, const OpenUICallback& callback);

  std::map<EWindowLayer, UIGroup> m_groups;
  std::map<std::string, UIPretilData> m_templates;
  Host::Ref<Host::SceneObject> m_uiRoot;
};

}  // namespace Tessaroc::Framework::UI
