#pragma once

#include <boost/describe/enum.hpp>

#include "host/scene/asset_files.h"
#include "shell/windows/ui_wnd.h"

namespace Tessaroc::Framework::UI {

BOOST_DEFINE_ENUM_CLASS(EWindowLayer, Bottom, Background, Common, Animation, Pop, Guide, Const, Top)

/// The windows of one layer, from back to front.
class UIGroup {
 public:
  UIGroup(EWindowLayer layer, Host::Ref<Host::SceneObject> root) : m_layer(layer), m_root(std::move(root)) {}

  EWindowLayer Layer() const { return m_layer; }
  const Host::Ref<Host::SceneObject>& Root() const { return m_root; }
  int GroupDepth() const { return static_cast<int>(m_layer); }
  int UIWndCount() const;

  /// Brings the window to the front and shows it, making it if need be. It is found again by the name of the
  /// template's root, so that must be `uiName`.
  void OpenUIWnd(std::string_view uiName, const Host::Template& source);
  Host::Ref<UIWnd> GetUIWnd(std::string_view uiName) const;

  /// Hides or destroys the window; false when there is none.
  bool CloseUIWnd(std::string_view uiName, bool isDestroy);
  void RefreshDepth();

 private:
  EWindowLayer m_layer;
  Host::Ref<Host::SceneObject> m_root;
  std::vector<Host::Ref<UIWnd>> m_windows;
};

}  // namespace Tessaroc::Framework::UI
