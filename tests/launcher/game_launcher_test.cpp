/*
 * Starts the framework's launcher in a test app, over a package whose one bundle holds three
 * window prefabs. Launch() registers the types, loads a scene with the launcher and steps until it
 * has had time to start; the tests then use the launcher's static accessors. They follow windows
 * from opening to closing, application events, failed starts, entries taken from a code module,
 * and encrypted tables.
 */
#include "boot/game_launcher.h"

#include "base/file.h"
#include "base/text.h"
#include "boot/register_types.h"
#include "core/lua/lua_access_manager.h"
#include "host/code/code_runtime.h"
#include "host/content/bundle.h"
#include "real_lua.h"
#include "shell/windows/config_helper.h"
#include "shell/windows/window_helpers.h"
#include "support/bundle_files.h"
#include "support/process.h"
#include "support/test_app.h"

namespace Sample {

// A set folds the repeated calls of each frame into one and sorts them by name, so the expected
// list is alphabetical and says nothing of their order.
struct Calls {
  std::set<std::string> made;
};

class Entry final : public Tessaroc::Framework::IGameEntry {
  // The calls are kept outside the entry, so that the one noted by QuitGame can be read after the
  // launcher is gone.
  void Note(std::string call) { Tessaroc::Global<Calls>().made.insert(std::move(call)); }
  void StartGame() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void FixedUpdate() override { Note("fixed"); }
  void QuitGame() override { Note("quit"); }
  void OnApplicationFocus(bool) override { Note("focus"); }
  void OnApplicationPause(bool) override { Note("pause"); }
};

}  // namespace Sample

namespace {

using namespace Tessaroc;
using namespace Tessaroc::Framework;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using enum UI::EWindowLayer;

class LauncherTest : public testing::Test {
 protected:
  LauncherTest() {
    Files windows;
    for (const char* name : {"Shop", "Bag_cs", "Broken"}) {
      windows[Format("{0}.pretil", name)] =
          Format(R"({{"name": "{0}", "components": [{{"type": "Host.Canvas"}}]}})", name);
    }
    Release{1, BundleFiles({{"ui", windows}})}.Install(app.PackageFolder(), {});
  }

  // The default asset system needs more frames than one to get ready, so right after the first
  // step an entry exists just for SelfManaged with a valid type. The 20 frames let the loading
  // finish. The entry may still be null on return, which the failing cases rely on.
  Host::Ref<GameLauncher> Launch(std::string_view entry = "Sample.Entry", std::string_view assets = "BundleLoader") {
    Boot::RegisterTypes();
    TypeRegistry::Register<Sample::Entry, IGameEntry>();
    LoadScene(Format(R"({{"objects": [{{"name": "Launcher", "components": [{{"type": "Tessaroc.Framework.GameLauncher",
                       "fields": {{"GameEntryTypeName": "{0}", "AssetSystem": "{1}"}}}}]}}]}})",
                     entry, assets));
    app.Step();
    const auto launcher = Host::Scenes::FindComponent<GameLauncher>();
    EXPECT_EQ(launcher->GameEntry() != nullptr, assets == "SelfManaged" && entry == "Sample.Entry");
    app.StepFrames(20);
    return launcher;
  }

  static UI::UIManager& Windows() { return *GameLauncher::UI(); }
  // Looks for an asset of the bundle among those open, so it turns false once the bundle is
  // unloaded.
  static bool BundleIsOpen() { return static_cast<bool>(Host::Bundle::LoadFromAny("Shop")); }

  TestApp app;
};

TEST_F(LauncherTest, AWindowBindsItsLuaLogicSortsIntoItsLayerAndIsTicked) {
  Launch();
  const auto lua = std::make_shared<RealLua>();
  const auto global = [&](const char* name) { return lua->Global()->GetVal(name).ToString(); };
  LuaModule::Runtime::LuaAccessManager::Init(lua);
  GameLauncher::Lua()->SetLuaPlugin(lua);
  WriteFile(app.PackageFolder() + "/ui/Shoplogic.lua", R"(
    Shop = {}
    function Shop.BindView(window)
      bound, frames = (bound or '') .. window.name, 0
      window.onUpdate(function() frames = frames + 1 end)
    end)");
  // Must come before the first window opens: Shop's logic is required as ui/Shoplogic, and the
  // question mark in this path is replaced by that name.
  lua->DoString("package.path = '" + app.PackageFolder() + "/?.lua'", "paths");

  std::vector<std::string> opened;
  for (const char* name : {"Shop", "Shop", "Bag_cs"}) {
    Windows().OpenWindow(name, Pop, [&](const auto& window) { opened.push_back(window->UIName()); });
  }
  app.StepFrames(3);
  // The second request for Shop is answered last and by the same window: it is bound once, yet now
  // lies above Bag_cs, at 4010 to its 4000.
  EXPECT_THAT(opened, ElementsAre("Shop", "Bag_cs", "Shop"));
  EXPECT_EQ(global("bound"), "Shop");
  const auto shop = Windows().GetUIWnd("Shop");
  EXPECT_EQ(Windows().GetUIWnd("Bag_cs", Pop)->Depth(), 4000);
  EXPECT_EQ(shop->Depth(), 4010);
  EXPECT_EQ(Utility::Util::GetTransformPath(&shop->Owner(), Host::Scenes::Find("UIRoot")), "Pop/Shop");

  // The first step updates the open window once but is too short for the plugin's tick. Shop is
  // then closed but kept, so the longer step leaves frames at 1 while ticks reaches 1.
  lua->DoString("frames = 0", "reset");
  app.Step(9);
  EXPECT_EQ(global("ticks"), "");
  Windows().CloseWindow("Shop", false);
  app.Step(25);
  EXPECT_EQ(global("frames") + " " + global("ticks"), "1 1");

  // Passing true destroys the window. Shop moves down to 4000, and once it is destroyed too,
  // nothing holds the bundle open.
  Windows().CloseWindow("Bag_cs", true);
  EXPECT_EQ(shop->Depth(), 4000);
  Windows().CloseWindow("Shop", true);
  app.StepFrames(2);
  EXPECT_FALSE(shop || BundleIsOpen());
  EXPECT_THAT(app.Errors(), IsEmpty());

  // Broken has a prefab but no Lua file, None has no prefab and must not call back, and 8 is no
  // layer. The layer's error comes first although it was asked for last.
  Windows().OpenWindow("Broken", Top);
  Windows().OpenWindow("None", Top, [](const auto&) { ADD_FAILURE(); });
  Windows().OpenWindow("Shop", static_cast<UI::EWindowLayer>(8));
  app.Step();
  EXPECT_THAT(app.Errors(), ElementsAre("找不到指定的层级:8", testing::HasSubstr("module 'ui/Brokenlogic' not found"),
                                        "加载UI失败, ui name = None"));
}

TEST_F(LauncherTest, ForwardsEveryEventAndTakesAllDownWithIt) {
  const auto launcher = Launch();
  Windows().OpenWindow("Bag_cs", Common);
  app.App().SetFocused(false);
  app.App().SetPaused(true);
  app.App().SetPaused(false);
  app.Step();
  ASSERT_TRUE(BundleIsOpen() && GameLauncher::Http());
  launcher->Owner().Destroy();
  app.StepFrames(2);
  EXPECT_THAT(Global<Sample::Calls>().made, ElementsAre("fixed", "focus", "late", "pause", "quit", "start", "update"));
  EXPECT_FALSE(BundleIsOpen() || Host::Scenes::Find("UIRoot") || GameLauncher::UI());
  EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST_F(LauncherTest, ReportsWhyNoGameStarts) {
  // Without this file the bundle loader cannot start, while the SelfManaged cases do without it,
  // as the last launch shows.
  RemoveFile(app.PackageFolder() + "/Assets/BuiltIn/res_data.json");
  const std::array<const char*, 3> cases[] = {
      {"", "SelfManaged", "未设置游戏入口类型"},
      {"Host.Canvas", "SelfManaged", "无法创建游戏入口, 游戏入口类型=Host.Canvas"},
      {"Sample.Entry", "BundleLoader", "AssetBundleManager初始化失败, error code = LoadDataManifestFailure"}};
  for (const auto& [entry, assets, error] : cases) {
    app.ClearEntries();
    EXPECT_EQ(Launch(entry, assets)->GameEntry(), nullptr);
    // Restarting before the errors are read includes those of the teardown, so each case must log
    // exactly one.
    app.Restart();
    EXPECT_THAT(app.Errors(), ElementsAre(error));
  }
  EXPECT_NE(Launch("Sample.Entry", "SelfManaged")->GameEntry(), nullptr);
}

TEST_F(LauncherTest, TheNamedModuleIsAskedForTheEntryFirst) {
  // A named module wins over a registered type. If the name does not match, the registered type is
  // used, and without one the loaded module is asked after all.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"SampleGame", true, true}, {"Shell", true, false}, {"Shell", false, true}};
  for (const auto& [assembly, registered, fromModule] : cases) {
    // The restart drops the entry registered by the case before; the last case depends on that.
    app.Restart();
    app.ClearEntries();
    Host::CodeRuntime::Load(ReadFile(BuildPath("modules/SampleGame.so")));
    if (registered) TypeRegistry::Register<Sample::Entry, IGameEntry>();
    const auto launcher = Host::SceneObject::Create("Launcher")->AddComponent<GameLauncher>();
    launcher->GameEntryTypeName = "Sample.Entry";
    launcher->GameEntryAssembly = assembly;
    app.Step();
    EXPECT_NE(launcher->GameEntry(), nullptr);
    EXPECT_EQ(app.Logged("the module's entry"), fromModule) << assembly << registered;
  }
}

TEST_F(LauncherTest, ReadsATableThatAnotherImplementationEncrypted) {
  using ConfigData::ConfigHelper;
  WriteFile(app.PackageFolder() + "/Assets/Resources/appupdater.json", R"({"localDataRoot": "Data"})");
  // Starts as true to show that the call sets it to false when the file comes from the package.
  // The name and the extension are lowered in the path.
  bool updated = true;
  EXPECT_EQ(ConfigHelper::GetTableLoadPath("Item", updated, true, ".Bytes"),
            app.PackageFolder() + "/Assets/BuiltIn/data/item.bytes");
  EXPECT_FALSE(updated);

  const std::string path = app.PersistentFolder() + "/assets/data/item.bytes";
  MakeFolders(FolderOf(path));
  const std::string script = SourcePath("tests/launcher/encrypt_table.py");
  ASSERT_EQ(RunProgram({"/usr/bin/python3", script, "TBL", "key", "id,name\n1,sword", path}).exitCode, 0);
  const Bytes table = ReadFile(ConfigHelper::GetTableLoadPath("Item", updated, true, ".Bytes"));
  EXPECT_TRUE(updated);
  EXPECT_EQ(ConfigHelper::GetDecryptTable(table, "key", "TBL", true), ToBytes("id,name\n1,sword"));
  EXPECT_EQ(ConfigHelper::GetDecryptTable(table, "wrong", "TBL", true), std::nullopt);
  // Data without the TBL mark comes back unchanged. TBL1 has the mark but no valid content behind
  // it, so there is no result, as with a wrong key.
  EXPECT_EQ(ConfigHelper::GetDecryptTable(AsBytes("id"), "key", "TBL", true), ToBytes("id"));
  EXPECT_EQ(ConfigHelper::GetDecryptTable(AsBytes("TBL1"), "key", "TBL", true), std::nullopt);
}

}  // namespace
