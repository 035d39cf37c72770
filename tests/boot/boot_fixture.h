#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include "art/register_types.h"
#include "base/file.h"
#include "base/text.h"
#include "boot/register_types.h"
#include "boot/ui_hot_update_ctrl.h"
#include "core/events/aot_event_manager.h"
#include "host/ui/draw_list.h"
#include "sdk/stand_in.h"
#include "shell/views/ui_manager.h"
#include "support/game_server.h"
#include "support/nginx.h"
#include "support/test_app.h"

namespace Testing {

/// The example game, installed and published as ./dev run does it, and booted in this process.
class BootFixture : public testing::Test {
 protected:
  using HotManager = Framework::Resource::HotUpdate::HotManager;

  /// Installs the package, whose master host is that of `address`, whose backup host is `backup` or else nginx, and
  /// whose game server is `server`.
  void Install(const std::string& address, const std::string& backup = "") {
    Tessaroc::RemoveFolder(app.PackageFolder());
    m_address = address;
    Run({SourcePath("examples/game/install"), BuildPath(""), folder, address, server.Url("tcp", ""), server.Url("http"),
         backup.empty() ? nginx.Url().substr(std::strlen("http://")) : backup});
    std::filesystem::copy(SourcePath("examples/game/content"), folder + "/content",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(BuildPath("modules/Game.so"), folder + "/Game.so");
  }
  void Install() { Install(nginx.Url()); }

  /// Publishes the copies "content" and "Game.so" of `folder`, on the master host or at `address`.
  void Publish(const std::string& version, const std::string& address = "") {
    Run({BuildPath("bin/pack"), "release", "--content", folder + "/content", "--module", folder + "/Game.so",
         "--version", version, "--key", folder + "/content.key", "--address", address.empty() ? m_address : address,
         "--cdn", nginx.Root()});
  }

  static void Run(const std::vector<std::string>& command) {
    const Outcome outcome = RunProgram(command);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  }

  /// Points the package's game server at `address`, as "127.0.0.1:7100".
  void MoveGate(const std::string& address) const {
    const std::string boot = folder + "/package/Assets/Boot.morva";
    WriteFile(boot, std::regex_replace(Tessaroc::ReadTextFile(boot), std::regex("tcp://127.0.0.1:[0-9]+"),
                                       "tcp://" + address));
  }

  void Edit(const std::string& file, std::string_view from, std::string_view to) const {
    const std::string text = Tessaroc::ReadTextFile(folder + "/" + file);
    ASSERT_TRUE(Tessaroc::Contains(text, from)) << from;
    WriteFile(folder + "/" + file, Tessaroc::ReplaceAll(text, from, to));
  }

  /// Starts the application anew, up to its first frame.
  void Start() {
    app.Restart();
    app.ClearEntries();
    events.clear();
    for (const int id : {18, 19, 20, 500, 998}) {
      Framework::Utils::AOTEventManager::AddListener(id, [this, id](const auto& payload) {
        std::string event = std::to_string(id);
        for (const Tessaroc::Value& value : payload.value_or(Tessaroc::ValueList())) event += " " + value.ToString();
        if (id != 998 || event.ends_with(" 1")) events.push_back(event);
      });
    }
    const auto script = [this, standIn = SDK::StandInScript()](const Host::Java::ScriptedBridge::Invocation& call) {
      const auto text = [&](int index) { return *std::get<Host::Java::Text>(call.arguments.at(index)); };
      if (call.method == "userSet") analytics.push_back(text(1));
      if (call.method == "traceEvent") analytics.push_back(text(0) + " " + text(1));
      return standIn(call);
    };
    Host::Java::Bridge::Install(std::make_shared<Host::Java::ScriptedBridge>(script));
    Boot::RegisterTypes();
    Art::RegisterTypes();
    app.App().Start();
  }

  static Host::Ref<Boot::UIHotConfirmSubCtrl> Dialog() {
    return Host::Scenes::FindComponent<Boot::UIHotConfirmSubCtrl>();
  }
  static bool Shows(std::string_view controller) {
    const auto views = Framework::XUI::UIManager::Instance();
    return views->IsViewInShowingByCtrlName(controller) && views->Interactive();
  }

  /// Runs until the boot ends. Gives "login", the error dialog's id as in "(5)", or an exception's text.
  std::string Result() {
    std::string result;
    const bool ended = app.StepUntil([&] {
      if (Framework::XUI::UIManager::Instance()->IsViewInShowingByCtrlName("UILoginCtrl")) result = "login";
      if (Dialog()) result = Dialog()->_txtContent_Text->text.substr(Dialog()->_txtContent_Text->text.rfind('('));
      for (const std::string& exception : app.Lines(Host::Console::Kind::Exception)) result = exception;
      return !result.empty();
    });
    app.Step(0.5);
    return ended ? result : "no end";
  }

  std::string Boot() {
    Start();
    return Result();
  }

  /// Clicks where this text is on the screen.
  void Click(std::string_view text) {
    const std::vector<Host::DrawItem> items = Host::BuildDrawList();
    const auto item = std::ranges::find(items.rbegin(), items.rend(), text, &Host::DrawItem::text);
    ASSERT_NE(item, items.rend()) << text;
    Host::Input::Click(item->frame.CentreOnScreen());
    app.Step();
  }

  std::string Retry() {
    Click("Retry");
    app.Step(2);
    return Result();
  }

  /// The paths that were asked for since the last call, without their queries.
  std::vector<std::string> Fetched() {
    std::vector<std::string> paths;
    for (const Nginx::Access& access : nginx.TakeLog())
      paths.push_back(access.path.substr(0, access.path.find("?ms=")));
    return paths;
  }

  std::vector<std::string> events;
  std::vector<std::string> analytics;  ///< As they reach the platform.
  TestApp app;
  const std::string folder = Tessaroc::FolderOf(app.PackageFolder());
  Nginx nginx{{.root = folder + "/cdn"}};
  /// The gate, the version service and the harbour.
  GameServer server{
      {"--game", SourcePath("examples/game/server/harbour.py"), "--version-file", folder + "/cdn/version.json"}};

 private:
  std::string m_address;
};

}  // namespace Testing
