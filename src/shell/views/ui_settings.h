#pragma once

#include <string>
#include <string_view>

#include "base/text.h"
#include "host/scene/asset.h"

namespace Framework::XUI {

namespace Const {
inline constexpr std::string_view KAnimTypeDefault = "default";
inline constexpr std::string_view KAnimTypeSlide = "slide";

// For an editor's menus.
inline constexpr std::string_view KStrUILayer = "UILayer";
inline constexpr std::string_view KStrUIView = "UIView";
inline constexpr std::string_view KStrUIView_FullView = "UIView - Full View";
inline constexpr std::string_view KStrUIView_NoFullView = "UIView - Not Full View";
inline constexpr std::string_view KStrUIView_FullPopup = "UIView - Full Popup";
inline constexpr std::string_view KStrUIView_NoFullPopup = "UIView - Not Full Popup";
inline constexpr std::string_view KUIAddComponentPath = "XUI/";
inline constexpr std::string_view KUIMenuItemPath = "Object/XUI/";
inline constexpr int KUIMenuOrder = 2;
}  // namespace Const

class UISettings final : public Host::DataAsset {
 public:
  /// The generated companion of a controller's source file: "UILoginCtrl.Auto.cpp", for that and for "UILoginCtrl.cpp".
  static std::string GetGenPath(std::string_view scriptName) {
    return Tessaroc::ReplaceAll(Tessaroc::ReplaceAll(scriptName, ".Auto.cpp", ""), ".cpp", "") + ".Auto.cpp";
  }
};

}  // namespace Framework::XUI
