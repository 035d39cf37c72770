/*
 * Drives the static Loader calls against a few installed bundles and checks what is called back,
 * in which frame, and which bundles stay open. A test starts the loader, queues loads and steps
 * the app, because callbacks come out of frames and not out of the calls. Callbacks append to the
 * shared list heard, so its content and order are what is compared, while IsOpen shows whether
 * references have been given back. Some tests reach below Loader to LoadAssetItem and
 * LoadAssetRequest to catch a state at an exact moment.
 */
#include "base/file.h"
#include "bundles/loader/load_asset_request.h"
#include "bundles/loader/load_helper.h"
#include "bundles_fixture.h"

namespace {

using namespace Testing;
using Host::LoadMode;
using testing::ElementsAre;
using testing::IsEmpty;

class LoaderTest : public BundlesTest {
 protected:
  LoaderTest() {
    // An entry holds a bundle's name, its files and, optionally, the bundles it depends on. The
    // names ui and ui/shop overlap, so a path such as ui/shop/c has to pick the longer one. The
    // tests expect lost, which has no files, to fail after it has taken a reference on font.
    Install({{"ui", {{"a.txt", "a"}, {"a.pretil", R"({"name": "a"})"}, {"b.txt", "b"}}, {"font"}},
             {"ui/shop", {{"c.txt", "c"}}},
             {"font", {{"f.txt", "f"}}},
             {"maps", {{"Town.morva", kTown}}},
             {"lost", {}, {"font"}}});
  }

  static bool TownIsUp() { return static_cast<bool>(Host::Scenes::Find("Fountain")); }
  Tessaroc::Action NoteScene() {
    return [this] { heard.push_back("scene"); };
  }
};

TEST_F(LoaderTest, CallsBackOnceAFrameAndFindsTheLongestBundleName) {
  ASSERT_EQ(StartUp(app, false), "ready");
  for (int i = 0; i < 2; ++i) Loader::Load("UI/Shop/c", false, Note());
  EXPECT_TRUE(IsOpen("ui/shop") && !IsOpen("ui"));
  // The step runs after the check: nothing is heard at frame 0, one callback after one step, two
  // after two, although both loads were queued in the same frame.
  for (size_t frame = 0; frame <= 2; ++frame, app.Step()) EXPECT_EQ(heard.size(), frame);

  Loader::Load("ui/a", true, Bundles::AssetType::Of<Host::FileAsset>(), Note());
  // An asset missing from an existing bundle is still answered, unlike a path whose bundle is
  // unknown or fails.
  Loader::Load("ui/none", true, Note());
  Loader::LoadAll("ui", true, [&](const auto& assets) { heard.push_back(std::to_string(assets.size())); });
  app.StepFrames(5);
  EXPECT_THAT(heard, ElementsAre("c", "c", "a", "none", "4"));
}

TEST_F(LoaderTest, EveryCallFailsUntilTheStartHasCompletedAndASecondStartOnlyComplains) {
  const std::pair<Tessaroc::Action, const char*> calls[] = {
      {[] { Loader::Load("ui/a", false, {}); }, "Load(string path, bool asyncLoad, LoadAssetRequestCallback callback)"},
      {[] { Loader::Load("ui/a", false, {}, {}); },
       "Load(string path, bool asyncLoad, System.Type type, LoadAssetRequestCallback callback)"},
      {[] { Loader::LoadAll("ui", false, {}); },
       "LoadAll(string path, bool asyncLoad, LoadMultiAssetsRequestCallback callback)"},
      {[] { Loader::UnLoad("ui/a"); }, "UnLoad(string path)"},
      {[] { Loader::LoadScene("maps/Town", false, LoadMode::Single, {}); },
       "LoadScene(string path, bool asyncLoad, LoadSceneMode mode, Action callback)"},
      {[] { Loader::UnLoadScene("maps/Town"); }, "UnLoadScene(string path)"}};
  const auto expectRefused = [&](const char* phase) {
    for (const auto& [call, signature] : calls) {
      try {
        call();
        ADD_FAILURE() << phase << " " << signature;
      } catch (const Tessaroc::NullReferenceError& error) {
        EXPECT_EQ(error.what(), "Your want to use \"AssetBuildManager\" that not initialized ! Call method :  \"" +
                                    std::string(signature) + "\" .");
      }
    }
  };
  expectRefused("before");
  Loader::Initialize([this] { heard.push_back("ready"); }, {});
  // No frame has passed since Initialize, so the start is still under way and the calls fail as
  // they did before it.
  expectRefused("while starting");
  app.StepFrames(30);
  Loader::Initialize([this] { heard.push_back("again"); }, [this](auto) { heard.push_back("failed"); });
  app.StepFrames(30);
  EXPECT_THAT(heard, ElementsAre("ready"));
  EXPECT_TRUE(app.Logged("AssetBundleManager is initialized!"));
  EXPECT_EQ(Host::Scenes::FindComponents<Loader>().size(), 1u);
}

TEST_F(LoaderTest, EachLoadHoldsItsPathAndPathsThatDifferInCaseAreTwoRequests) {
  // The new ui also depends on gone, which is not installed. The start still succeeds and reports
  // this in a single error line.
  Install({{"ui", {{"b.txt", "b"}}, {"font", "gone"}}, {"font", {{"f.txt", "f"}}}});
  ASSERT_EQ(StartUp(app, false), "ready");
  EXPECT_EQ(
      std::ranges::count_if(app.Lines(Host::Console::Kind::Error),
                            [](const std::string& line) { return line.ends_with("can't find dependency item gone"); }),
      1);
  for (const char* path : {"ui/b", "ui/b", "UI/b"}) Loader::Load(path, false, Note());
  app.StepFrames(4);
  EXPECT_THAT(heard, ElementsAre("b", "b", "b"));
  // Three loads need three unloads. The check precedes each UnLoad, so both bundles must still be
  // open while one load is left, and close with the third.
  for (const char* path : {"ui/b", "ui/b", "UI/b"}) {
    EXPECT_TRUE(IsOpen("ui") && IsOpen("font")) << path;
    Loader::UnLoad(path);
  }
  EXPECT_FALSE(IsOpen("ui") || IsOpen("font"));
  // One too many changes nothing, and a new load starts afresh.
  Loader::UnLoad("ui/b");
  Loader::Load("ui/b", false, Note());
  app.StepFrames(2);
  EXPECT_THAT(heard, ElementsAre("b", "b", "b", "b"));
  EXPECT_TRUE(IsOpen("ui"));
}

TEST_F(LoaderTest, APathWithoutABundleOrWithAFailedOneNeverCallsBack) {
  ASSERT_EQ(StartUp(app, false), "ready");
  // The leading slash is enough to match no bundle. The two lost paths share one bundle that
  // cannot load.
  for (const char* path : {"/ui/a", "lost/a", "lost/b"}) Loader::Load(path, false, Note());
  Loader::LoadScene("nowhere/Town", true, LoadMode::Single, NoteScene());
  app.StepFrames(5);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(app.Logged("can't find AssetBundle load item: nowhere/town"));
  EXPECT_TRUE(app.Logged("try request a load failed asset bundle"));
  // The failed bundle keeps the reference that it took on what it depends on.
  EXPECT_TRUE(IsOpen("font"));
  Loader::Dispose();
  EXPECT_FALSE(IsOpen("font"));
}

TEST_F(LoaderTest, ARequestForAPathThatIsStillCancellingIsServed) {
  using namespace Bundles::LoadHelp;
  ASSERT_EQ(StartUp(app, false), "ready");
  // Unloaded while it serves, while its bundle opens, and once it is done; each time asked for again at once.
  Loader::Load("ui/b", false, Note());
  app.Step();
  Loader::UnLoad("ui/b");
  Loader::Load("ui/b", false, Note());
  app.StepFrames(3);
  Loader::UnLoad("ui/b");
  EXPECT_FALSE(IsOpen("ui") || IsOpen("font"));
  // font/f is loaded three times but heard twice: the first load is withdrawn before a frame has
  // passed, so its callback is dropped.
  Loader::Load("font/f", true, Note());
  Loader::UnLoad("font/f");
  Loader::Load("font/f", true, Note());
  app.StepFrames(3);
  Loader::UnLoad("font/f");
  Loader::Load("font/f", false, Note());
  app.StepFrames(2);
  EXPECT_THAT(heard, ElementsAre("b", "b", "f", "f"));

  // A bundle and a request that a new task meets while they are cancelling take it up again.
  heard.clear();
  LoadAssetItem& bundle = *LoadHelper::GetRequestAssetItem("ui/shop");
  const auto noteBundle = [this](LoadAssetItem* item) { heard.push_back(item ? item->ItemName() : "failed"); };
  // Release does not drop the callback queued before it, so ui/shop is heard twice. The request
  // further down differs: its Unload discards the earlier task, and c is heard once.
  bundle.AddTask(noteBundle, true);
  bundle.Release();
  bundle.AddTask(noteBundle, true);
  LoadingSets sets;
  const auto request = std::make_shared<LoadAssetRequest>("ui/shop/c", sets);
  request->AddRequestTask(true, {}, Note());
  bundle.StartRequest(*request, true);
  request->Unload();
  request->AddRequestTask(true, {}, Note());
  // The request lives in a set of its own, which has to be stepped by hand besides the app.
  for (int frame = 0; frame < 3; ++frame, app.Step()) sets.requests.Step(sets.disposed);
  EXPECT_THAT(heard, ElementsAre("ui/shop", "ui/shop", "c"));
}

TEST_F(LoaderTest, WhatIsCancelledWhileItsBundleOpensEndsUnansweredWhenTheBundleArrives) {
  using namespace Bundles::LoadHelp;
  ASSERT_EQ(StartUp(app, false), "ready");
  // The request gives its reference back as soon as the bundle answers it, before the scene's callback that follows.
  LoadAssetItem& maps = *LoadHelper::GetRequestAssetItem("maps");
  Loader::Load("maps/maps.id", true, Note());
  Loader::UnLoad("maps/maps.id");
  // Starts at a value that no count takes, so a callback that did not run cannot pass for zero
  // references.
  int referencesInCallback = -1;
  Loader::LoadScene("maps/Town", false, LoadMode::Additive, [&] { referencesInCallback = maps.ReferenceCount(); });
  app.StepFrames(3);
  EXPECT_EQ(referencesInCallback, 1);

  // Bundles unloaded while they open, or while they wait for what they depend on, and not asked for again.
  LoadAssetItem& ui = *LoadHelper::GetRequestAssetItem("ui");
  LoadAssetItem& shop = *LoadHelper::GetRequestAssetItem("ui/shop");
  Loader::Load("ui/a", true, Note());
  Loader::Load("ui/shop/c", true, Note());
  // ui has to wait for font, while shop depends on nothing and is already opening, so the two
  // unloads meet two different states.
  ASSERT_EQ(ui.State(), LoadAssetItemState::WaitDepend);
  ASSERT_TRUE(shop.State() == LoadAssetItemState::Loading && shop.CreateRequest());
  ui.UnLoad();
  shop.UnLoad();
  // Not even opened, once what it waited for has come.
  for (int frame = 0; frame < 3; ++frame, app.Step()) EXPECT_NE(ui.State(), LoadAssetItemState::Loading) << frame;
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(ui.State() == LoadAssetItemState::NotLoad && shop.State() == LoadAssetItemState::NotLoad);
  EXPECT_FALSE(IsOpen("ui") || IsOpen("ui/shop") || IsOpen("font"));
}

TEST_F(LoaderTest, OnlyAdditiveScenesAreUnloadedAndTheirBundleAlwaysGoes) {
  ASSERT_EQ(StartUp(app, false), "ready");
  // Each round unloads one frame later. With 0 or 1 frames nothing has been heard and nothing may
  // follow; from 2 frames on both callbacks have arrived. A single UnLoadScene undoes both loads
  // of the path.
  for (int frames = 0; frames <= 4; ++frames) {
    heard.clear();
    for (int i = 0; i < 2; ++i) Loader::LoadScene("maps/Town", true, LoadMode::Additive, NoteScene());
    app.StepFrames(frames);
    EXPECT_EQ(heard.size(), frames < 2 ? 0u : 2u);
    Loader::UnLoadScene("maps/Town");
    app.StepFrames(5);
    EXPECT_EQ(heard.size(), frames < 2 ? 0u : 2u);
    EXPECT_FALSE(TownIsUp() || IsOpen("maps")) << frames;
  }
  // A scene loaded in single mode stays up when it is unloaded, but its bundle is let go, even
  // from inside the load's own callback.
  Loader::LoadScene("maps/Town", false, LoadMode::Single, [] { Loader::UnLoadScene("maps/Town"); });
  app.StepFrames(2);
  EXPECT_TRUE(TownIsUp() && !IsOpen("maps"));
}

TEST_F(LoaderTest, ASceneUnloadedBeforeItsBundleOpensOrMissingFromItIsNeverLoadedAndLetsTheBundleGo) {
  ASSERT_EQ(StartUp(app, false), "ready");
  for (const bool async : {false, true}) {
    for (const LoadMode mode : {LoadMode::Single, LoadMode::Additive}) {
      // An asset's load opens the bundle over the next frames, and the scene waits for it.
      Loader::Load("maps/maps.id", true, Note());
      Loader::UnLoad("maps/maps.id");
      Loader::LoadScene("maps/Town", async, mode, NoteScene());
      // Comes before any frame, so the scene is still waiting for the bundle and must neither load
      // nor call back later.
      Loader::UnLoadScene("maps/Town");
      app.StepFrames(4);
      EXPECT_FALSE(TownIsUp() || IsOpen("maps")) << async << static_cast<int>(mode);
    }
  }
  // A scene that its bundle lacks has nothing to wait for but its unload, which then gives the bundle back.
  Loader::LoadScene("maps/Harbour", true, LoadMode::Single, NoteScene());
  app.StepFrames(3);
  EXPECT_TRUE(IsOpen("maps"));
  Loader::UnLoadScene("maps/Harbour");
  app.StepFrames(2);
  EXPECT_FALSE(IsOpen("maps"));
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(LoaderTest, ACallbackThatThrowsLosesNoOtherCallback) {
  ASSERT_EQ(StartUp(app, false), "ready");
  const auto fail = [](auto&&...) { throw Tessaroc::Error("the game's own"); };
  Loader::Load("ui/a", false, fail);
  Loader::Load("font/f", false, Note());
  // Both callbacks wait for the same scene and the throwing one comes first, so the second is
  // heard only if the exception is caught between them.
  for (const auto& callback : {Tessaroc::Action(fail), NoteScene()}) {
    Loader::LoadScene("maps/Town", true, LoadMode::Additive, callback);
  }
  app.StepFrames(3);
  EXPECT_THAT(heard, ElementsAre("f", "scene"));
  EXPECT_TRUE(app.Logged("the game's own"));
}

TEST_F(LoaderTest, DisposeFromACallbackSilencesTheRestAndUnloadsEverything) {
  ASSERT_EQ(StartUp(app, false), "ready");
  // This load is queued first, so its callback disposes the loader while the other three are still
  // pending.
  Loader::Load("ui/b", false, [](const auto&) { Loader::Dispose(); });
  Loader::Load("font/f", false, Note());
  Loader::Load("ui/shop/c", true, Note());
  Loader::LoadScene("maps/Town", true, LoadMode::Additive, NoteScene());
  app.StepFrames(5);
  EXPECT_THAT(heard, IsEmpty());
  for (const char* name : {"ui", "font", "ui/shop", "maps"}) EXPECT_FALSE(IsOpen(name)) << name;
  EXPECT_FALSE(Host::Scenes::Find("AssetBundleManager"));
}

TEST_F(LoaderTest, StartsAgainAfterADisposeInAnyPhaseAndAfterAFailure) {
  // Cuts the start off after 0 to 7 frames. The list is cleared because a late round may have
  // completed its start; from then on the first start must stay silent while the second completes.
  for (int frames = 0; frames < 8; ++frames) {
    Loader::Initialize([&] { heard.push_back("first"); }, {});
    app.StepFrames(frames);
    Loader::Dispose();
    heard.clear();
    EXPECT_EQ(StartUp(app, false), "ready") << frames;
    EXPECT_THAT(heard, IsEmpty());
    Loader::Dispose();
  }
  Tessaroc::RenameFile(BuiltIn("file_list.x"), BuiltIn("aside"));
  EXPECT_EQ(StartUp(app, false), "LoadFileListFailure");
  // One bad name refuses the whole list, although the entry for ui is valid.
  WriteFile(BuiltIn("file_list.x"), R"({"Tables": [{"Name": "ui"}, {"Name": "../../elsewhere"}]})");
  EXPECT_EQ(StartUp(app, false), "LoadFileListFailure");
  EXPECT_TRUE(app.Logged("the bundle name \"../../elsewhere\" leaves its folder"));
  Tessaroc::RenameFile(BuiltIn("aside"), BuiltIn("file_list.x"));
  EXPECT_EQ(StartUp(app, false), "ready");
  EXPECT_EQ(Host::Scenes::FindComponents<Loader>().size(), 1u);
}

}  // namespace
