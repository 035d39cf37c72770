/*
 * Checks the legacy manager's use counts, its answers to failed or interrupted loads, its scenes
 * and its deferred actions, then the path and size helpers and two families of version errors.
 * Each LegacyTest starts with a ready manager over the same four bundles. Most tests load through
 * the manager, step frames so that callbacks arrive, and then ask IsOpen which bundles the
 * remaining uses keep.
 */
#include <filesystem>

#include "base/file.h"
#include "bundles/common/ab_help.h"
#include "bundles/common/version_exceptions.h"
#include "bundles_fixture.h"
#include "host/system/clock.h"

namespace {

using namespace Testing;
using Bundles::AbHelp;
using Host::LoadMode;
using testing::ElementsAre;

class LegacyTest : public BundlesTest {
 protected:
  // Hero leads through skin to base, and the town needs base as well. The bundle "no" does not
  // exist, so Hero has to load with one dependency missing.
  LegacyTest() {
    Install(
        {{"Hero", {{"a.txt", "a"}, {"knight.pretil", R"({"name": "hero", "position": [7, 0, 0]})"}}, {"skin", "no"}},
         {"skin", {{"s.txt", "s"}}, {"base"}},
         {"base", {{"b.txt", "b"}}},
         {"abscene/town", {{"Town.morva", kTown}}, {"base"}}});
    EXPECT_EQ(StartUp(app, true), "ready");
  }
};

TEST_F(LegacyTest, DeepDependenciesStayUntilTheLastRelease) {
  // The two spellings count as two uses of one bundle, so only the second unload closes Hero and,
  // through skin, base.
  EXPECT_EQ(TextOf(Legacy::Load("hero/a")), "a");
  EXPECT_EQ(TextOf(Legacy::Load("HERO/A")), "a");
  EXPECT_TRUE(Legacy::ABExist("Hero/a") && !Legacy::ABExist("hero/x"));
  Legacy::UnLoadBundle("hero/a");
  EXPECT_TRUE(IsOpen("Hero") && IsOpen("base"));
  Legacy::UnLoadBundle("hero/a");
  EXPECT_FALSE(IsOpen("Hero") || IsOpen("skin") || IsOpen("base"));
  EXPECT_TRUE(app.Logged("Load dependencie fail:Hero,no"));
}

TEST_F(LegacyTest, AFailedBundleAnswersEveryWaiterAndIsTriedAgain) {
  Tessaroc::RenameFile(BuiltIn("skin.x"), BuiltIn("aside"));
  Legacy::LoadAsync("hero/a", Note());
  Legacy::LoadBundleOnlyAsync("skin", [&](bool success) { heard.push_back(Tessaroc::ToText(success)); });
  Legacy::LoadAsync("nowhere/a", Note());
  app.StepFrames(5);
  EXPECT_THAT(heard, ElementsAre("none", "none", "False"));
  EXPECT_FALSE(IsOpen("base"));

  Tessaroc::RenameFile(BuiltIn("aside"), BuiltIn("skin.x"));
  EXPECT_EQ(TextOf(Legacy::Load("hero/a")), "a");
  // A count of 1 shows that the failed attempt left no use behind.
  EXPECT_EQ(Legacy::GetItem("hero")->UseCount(), 1);
}

TEST_F(LegacyTest, ACallbackMayThrowOrStartTheNextLoad) {
  Legacy::LoadAsync("base/b", [&](const auto&) {
    Legacy::LoadAsync("base/b", Note());
    throw Tessaroc::Error("the game's own");
  });
  Legacy::LoadAsync("base/b", Note());
  // A direct load does not wait for the one already under way and comes back empty.
  EXPECT_EQ(TextOf(Legacy::Load("base/b")), "none");
  app.StepFrames(4);
  EXPECT_THAT(heard, ElementsAre("b", "b"));
  EXPECT_TRUE(app.Logged("Load asset exception , error message : the game's own"));
}

// Delete comes before the first frame, so the waiter is answered without an asset and nothing
// stays open, dependencies included.
TEST_F(LegacyTest, ABundleThatArrivesUnusedIsUnloaded) {
  Bundles::ABRequest& request = *Legacy::ABConfigOperate()->GetRequest("hero/a", false);
  request.LoadAsset({}, true);
  request.LoadAsync(Note(), {});
  request.Delete();
  app.StepFrames(5);
  EXPECT_THAT(heard, ElementsAre("none"));
  EXPECT_FALSE(IsOpen("Hero") || IsOpen("skin") || IsOpen("base"));
}

TEST_F(LegacyTest, EachObjectReturnsOneUse) {
  const auto placed = Legacy::LoadAndInit("hero/knight", {.pos = {1, 2, 3}, .rot = {0, 90, 0}});
  Host::Ref<Host::SceneObject> asItIs;
  Legacy::LoadAndInitAsync("hero/knight", [&](const auto& object) { asItIs = object; }, {.useDefaultPos = true});
  app.StepFrames(2);
  EXPECT_EQ(placed->Position(), Host::Vec3(1, 2, 3));
  // A quarter turn about y carries forward onto x.
  EXPECT_NEAR((placed->Rotation() * Host::kForward).x, 1, 1e-5);
  EXPECT_EQ(asItIs->Position().x, 7);

  Legacy::Delete(placed);
  // The second Delete of the same object must not take the use that belongs to asItIs.
  Legacy::Delete(placed);
  EXPECT_TRUE(IsOpen("Hero"));
  Legacy::Delete(asItIs);
  EXPECT_FALSE(IsOpen("Hero"));
  EXPECT_FALSE(Legacy::LoadAndInit("hero/a", {}));
}

TEST_F(LegacyTest, UnloadingASceneTwiceTakesNothingFromOthers) {
  const auto held = Legacy::Load("base/b");
  const auto loading = Legacy::LoadSceneAsync("Town", LoadMode::Additive);
  app.Step();
  EXPECT_TRUE(loading->IsDone() && Host::Scenes::Find("Fountain"));
  Legacy::UnLoadScene("Town");
  // The town also uses base, and a second unload must not take the use that held stands for.
  Legacy::UnLoadScene("Town");
  EXPECT_FALSE(Host::Scenes::Find("Fountain") || IsOpen("abscene/town"));
  EXPECT_TRUE(held);
  EXPECT_TRUE(app.Logged("ABRequest:无效的删除操作 abscene/town"));
}

// Each action moves the clock by 3 ms. After one, 3 is below the limit and the next runs; after
// two, 6 is past it and the third waits.
TEST_F(LegacyTest, DeferredActionsShareFiveMillisecondsAFrame) {
  int done = 0;
  for (int i = 0; i < 3; ++i) {
    Legacy::ABConfigOperate()->addUploadListList([&] { ++done, Host::Clock::Advance(std::chrono::milliseconds(3)); });
  }
  app.Step();
  EXPECT_EQ(done, 2);
}

TEST_F(LegacyTest, PathsAndSizes) {
  bool exist = true;
  Bundles::ABRequest* request = nullptr;
  EXPECT_EQ(TextOf(Legacy::Load<Host::FileAsset>("nowhere/a", "base/b", exist, request)), "b");
  EXPECT_FALSE(exist);

  WriteFile(app.PackageFolder() + "/Assets/Resources/appupdater.json", R"({"localDataRoot": "Data"})");
  EXPECT_EQ(Legacy::GetTableLoadPath("Item", exist, true, ".json"), BuiltIn("Data/item.json"));
  // Exactly 1024 of a unit does not move up, so 1048576 bytes stay in KB. TB is the last unit:
  // 2^51 / 2^40 gives 2048.
  EXPECT_EQ(AbHelp::GetSizeStr(1048576) + AbHelp::GetSizeStr(0x1p51), "1024.00KB2048.00TB");
  // The limits again belong to the lower unit: 1000 has none, 10000 is still in K, and 12345 /
  // 10000 gives 1.23W.
  EXPECT_EQ(AbHelp::GetTriStr(10000) + AbHelp::GetTriStr(12345) + AbHelp::GetTriStr(1000), "10.00K1.23W1000.00");

  // Only the first call makes the root.
  const std::string root = app.PersistentFolder() + "/Assets";
  EXPECT_EQ(AbHelp::GetWritePath(""), "");
  EXPECT_FALSE(std::filesystem::exists(root));
  EXPECT_EQ(AbHelp::GetWritePath("a//b", false, ".x"), root + "/a//b.x");
  EXPECT_TRUE(std::filesystem::is_directory(root));
  Tessaroc::RemoveFolder(root);
  // With true, the folder above the file is made as well, which brings the removed root back.
  EXPECT_EQ(AbHelp::GetWritePath("c/d", true), root + "/c/d");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/c"));
  Tessaroc::RemoveFolder(root);
  AbHelp::GetWritePath("e");
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(VersionErrorsTest, TheBundleManagersOwnAreApartFromTheUpdatersWithTheSameTexts) {
  namespace Updater = Tessaroc::AppUpdaterLib::Runtime::Exceptions;
  namespace Builder = Tessaroc::AppBuilder::Runtime::Exceptions;
  // The generic parameter keeps the exact type that is thrown. Error is caught last, as an earlier
  // handler for a base would hide those for derived types.
  const auto caught = [](const auto& thrown) {
    try {
      throw thrown;
    } catch (const Updater::InvalidOperationForVersionException& error) {
      return std::string("updater: ") + error.what();
    } catch (const Updater::InvalidVersionNumGetOperationException& error) {
      return std::string("updater: ") + error.what();
    } catch (const Updater::InvalidVersionStringException& error) {
      return std::string("updater: ") + error.what();
    } catch (const Tessaroc::Error& error) {
      return std::string("apart: ") + error.what();
    }
  };
  EXPECT_EQ(caught(Updater::InvalidVersionStringException("1.2")), "updater: Invalid version number : 1.2 !");
  EXPECT_EQ(caught(Builder::InvalidVersionStringException("1.2")), "apart: Invalid version number : 1.2 !");
  EXPECT_EQ(caught(Builder::InvalidVersionStringException()), "apart: Invalid version null number !");
  EXPECT_EQ(caught(Builder::InvalidOperationForVersionException("Clone")),
            "apart: Invalid method call ! method name : Clone!");
  EXPECT_EQ(caught(Builder::InvalidVersionNumGetOperationException("Patch")),
            "apart: Get versoin property failure , property name : Patch!");
}

}  // namespace
