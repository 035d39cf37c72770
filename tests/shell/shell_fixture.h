/*
 * Builds a small boot scene in memory for tests of the views. A derived fixture calls Start with
 * its templates; Start installs them as content, registers the types, prepares routines and
 * settings and only then loads the scene, whose components are given by type name. After that the
 * tests reach the manager through Views, which has nothing to return before Start.
 */
#pragma once

#include <gmock/gmock.h>

#include "core/prefs/setting_manager.h"
#include "core/routines/coroutine_executors.h"
#include "shell/register_types.h"
#include "shell/views/ui_manager.h"
#include "support/content.h"

namespace Testing {

/// The services and the view root that the boot scene would provide.
class ShellFixture : public testing::Test {
 protected:
  void Start(std::map<std::string, std::string> assets) {
    InstallContent(app, {{"all", std::move(assets)}});
    Framework::RegisterTypes();
    Framework::Utils::CoRoutineExecutors::Initialize();
    Framework::Utils::SettingManager::Init();
    // Each value of UILayerIndex becomes one child object with a UILayer. The trailing comma is
    // needed, because the Block object follows in the same list.
    std::string layers;
    Tessaroc::ForEachEnumerator<Framework::XUI::UILayerIndex>([&](const std::string& name, auto) {
      layers += R"({"name": ")" + name + R"(", "components": [{"type": "Framework.XUI.UILayer"}]},)";
    });
    LoadScene(R"({"objects": [{"name": "XUIRoot", "id": "root", "components": [
      {"type": "Host.Camera"}, {"type": "Host.UiDispatcher"},
      {"type": "Framework.XUI.UIManager", "fields": {"_rootCanvas": "#canvas", "_uiCamera": "#root", "_nonUiRoot": "#root",
                                                     "_eventSystem": "#root", "_uiBlock": "#block"}}],
      "children": [{"name": "__Canvas", "id": "canvas", "components": [{"type": "Host.Canvas"}, {"type": "Host.CanvasScaler"}],
        "children": [)" +
              layers +
              R"({"name": "Block", "id": "block", "components": [{"type": "Host.Canvas"}, {"type": "Host.Raycaster"},
          {"type": "Framework.XUI.UITransparentRayCast"}, {"type": "Framework.XUI.UIBlock"}]}]}]}]})");
  }

  static Framework::XUI::UIManager& Views() { return *Framework::XUI::UIManager::Instance(); }

  TestApp app;
};

}  // namespace Testing
