#include "core/events/aot_event_manager.h"
#include "shell/assets/asset_loader.h"
#include "shell/assets/asset_single_loader.h"
#include "shell/assets/ui_loading_ctrl.h"
#include "shell/assets/xscene_manager.h"
#include "shell_fixture.h"

namespace Framework::Resource::AssetManager {
namespace {

using Host::Ref;
using Host::SceneObject;
using Host::Scenes;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kRig = R"(
  {"name": "Main Camera", "components": [{"type": "Host.Camera"}, {"type": "Tessaroc.Rendering.KeshAdditionalCameraData"}]},
  {"name": "Sun", "components": [{"type": "Host.Light"}]},
  {"name": "Global Volume", "components": [{"type": "Host.Volume"}]})";

class Assets : public Testing::ShellFixture {
 protected:
  Assets() {
    const std::string additive = R"({"objects": [{"name": "Root", "children": [)" + std::string(kRig) + "]}]}";
    Start({{"Crate.pretil", R"({"name": "Crate"})"},
           {"words.txt", "hello"},
           {"Town.morva", R"({"objects": [)" + std::string(kRig) + "]}"},
           {"Shop.morva", additive},
           {"Cellar.morva", additive},
           {"a_lightmap.morva", R"({"objects": []})"},
           {"Texts.asset", R"({"type": "Framework.Resource.HotUpdate.HotLang", "fields": {"_hotLang": [
              {"_key": 8, "_local": "en_us"}, {"_key": 9, "_local": "en_us"}, {"_key": 10, "_local": "en_us"}]}})"},
           {"UILoading.pretil", R"({"name": "Loading", "id": "l", "components": [{"type": "Framework.XUI.UIView"},
              {"type": "Host.Slider"}, {"type": "Host.Text"}, {"type": "Framework.Resource.AssetManager.UILoadingCtrl",
               "fields": {"_loading_Slider": "#l", "_txtTip_Text": "#l", "_hotLang": "Texts.asset"}}]})"}});
  }

  static size_t Held() { return Host::Stowables::HeldOperations().size(); }

  void Settle() {
    ASSERT_TRUE(app.StepUntil(
        [] { return std::ranges::all_of(Host::Stowables::HeldOperations(), &Host::OperationHandle::IsDone); }));
    app.StepFrames(3);
  }
};

TEST_F(Assets, TheFacadeBlocksAwaitsAndCaches) {
  EXPECT_EQ(AssetManager::GetPretil("Crate.pretil", true), AssetManager::GetPretil("Crate.pretil", true));
  EXPECT_FALSE(AssetManager::GetPretil("Gone", true) || AssetManager::GetPretil("Gone", true));
  EXPECT_THAT(app.Errors(), ElementsAre("cannot load Gone: no asset has the key Gone", "LoadAsset Gone failed",
                                        HasSubstr("LoadSync Gone failed")));
  EXPECT_EQ(Held(), 1u);

  std::string seen;
  Host::StartDetached([](std::string& out) -> Host::Routine {
    const Ref<Host::FileAsset> words = co_await AssetManager::LoadAssetAsync<Host::FileAsset>("words.txt");
    const Ref<SceneObject> missing = co_await AssetManager::InstantiateAwait("Gone");
    out = Tessaroc::Format("{0} {1}", words->Text(), bool(missing));
  }(seen));
  ASSERT_TRUE(app.StepUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, "hello False");
}

TEST_F(Assets, APooledLoaderReleasesAllThatItLoadedAlsoWhatAnswersLate) {
  AssetLoader loader;
  loader.AsyncInstantiate("Crate.pretil");
  loader.AsyncLoadAsset<Host::FileAsset>("words.txt");
  Settle();
  EXPECT_EQ(Held(), 2u);

  // An answer after the loader went back reaches its caller, and goes with the loader's next release.
  Ref<SceneObject> late;
  loader.AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject> instance) { late = instance; });
  loader.OnPoolRelease();
  Settle();
  EXPECT_TRUE(late);
  EXPECT_EQ(Held(), 1u);
  loader.OnPoolRelease();
  Settle();
  EXPECT_EQ(Held(), 0u);
  EXPECT_FALSE(late);

  // One after the loader is gone is released once its callback has run.
  auto gone = std::make_unique<AssetLoader>();
  gone->AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject> instance) { late = instance; });
  gone.reset();
  Settle();
  EXPECT_EQ(Held(), 0u);
  EXPECT_FALSE(late || Scenes::Find("Crate (copy)"));
}

TEST_F(Assets, TheSingleLoaderSharesOneInstanceAlsoWithARequestFromItsCallback) {
  const auto loader = AssetSingleLoader::GetAssetSingleLoader(1);
  std::vector<Ref<SceneObject>> answers;
  const auto keep = [&](Ref<SceneObject> instance) { answers.push_back(instance); };
  loader->AsyncInstantiate("Crate.pretil", keep);
  loader->AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject>) { loader->AsyncInstantiate("Crate.pretil", keep); });
  Settle();
  ASSERT_THAT(answers, ElementsAre(Scenes::Find("Crate (copy)"), Scenes::Find("Crate (copy)")));
  loader->Release("Crate.pretil");
  loader->AsyncInstantiate("Crate.pretil", keep);
  Settle();
  EXPECT_TRUE(!answers[0] && answers.at(2));
  EXPECT_EQ(Held(), 1u);
}

TEST_F(Assets, AWaiterThatReleasesInItsCallbackLeavesTheInstanceToTheOthers) {
  const auto loader = AssetSingleLoader::GetAssetSingleLoader(1);
  std::vector<Ref<SceneObject>> answers;
  loader->AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject>) { loader->Release("Crate.pretil"); });
  loader->AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject> instance) { answers.push_back(instance); });
  Settle();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0]);
  // Recorded after all callbacks: the next request is answered at once with it.
  loader->AsyncInstantiate("Crate.pretil", [&](Ref<SceneObject> instance) { answers.push_back(instance); });
  EXPECT_THAT(answers, ElementsAre(answers[0], answers[0]));
}

TEST_F(Assets, TheUntypedAwaiterGivesTheResultAsAnyAndNothingAfterAFailure) {
  std::vector<std::any> results;
  Host::StartDetached([](std::vector<std::any>& out) -> Host::Routine {
    using IAsyncOperationExtensions::GetAwaiter;
    const Host::OperationHandle words = Host::Stowables::Load<Host::FileAsset>("words.txt");
    out.push_back(co_await GetAwaiter(words));
    const Host::OperationHandle missing = Host::Stowables::Load<Host::FileAsset>("Gone");
    out.push_back(co_await GetAwaiter(missing));
  }(results));
  ASSERT_TRUE(app.StepUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(std::any_cast<Ref<Host::FileAsset>>(results[0])->Text(), "hello");
  EXPECT_FALSE(results[1].has_value());
}

class SceneManager : public Assets {
 protected:
  void Add(const char* name) {
    scenes.LoadAdditiveScene(name);
    Settle();
  }
  void Close(const char* name) {
    scenes.OnCloseAdditiveModeAction(name);
    Settle();
  }
  void EnterTown() {
    scenes.LoadScene("Town.morva", {}, {}, false);
    Settle();
  }

  /// The scenes whose camera, light and volume are live.
  static std::string Live() {
    std::string live;
    const auto add = [&](const Host::Component& part, bool isLive) {
      live += isLive ? part.Owner().OwningScene().Name() + " " : "";
    };
    for (const auto& camera : Scenes::FindComponents<Host::Camera>())
      add(*camera, camera->Enabled() && camera != Views().UICamera());
    for (const auto& light : Scenes::FindComponents<Host::Light>())
      add(*light, light->Enabled() && (light->cullingMask & Host::Camera::Main()->cullingMask));
    for (const auto& volume : Scenes::FindComponents<Host::Volume>()) add(*volume, volume->weight == 1);
    return live;
  }

  XSceneManager& scenes = *XSceneManager::Create();
};

TEST_F(SceneManager, ClosingAdditiveScenesRestoresTheStageAndLeavesNoHandle) {
  EnterTown();
  Add("Shop.morva");
  Add("Cellar.morva");
  Add("a_lightmap.morva");
  EXPECT_EQ(Live(), "Cellar Cellar Cellar ");
  EXPECT_EQ(Scenes::Active().Name(), "Cellar");
  EXPECT_EQ(scenes.MainCamera()->cullingMask, 1u << 8);
  Close("Cellar.morva");
  EXPECT_EQ(Live(), "Shop Shop Shop ");
  Close("Shop.morva");
  EXPECT_EQ(Live(), "Town Town Town ");
  Close("a_lightmap.morva");
  Close("Town.morva");
  EXPECT_EQ(scenes.MainCamera()->cullingMask, ~(1u << 8 | 1u << 5));
  EXPECT_THAT(*scenes.MainCamera()->Owner().GetComponent<XSceneSetting::CameraData>()->cameraStack(),
              ElementsAre(Views().UICamera()));
  EXPECT_EQ(Held(), 1u);

  Add("Shop.morva");
  scenes.LoadScene("Cellar.morva", {}, {}, false);
  Settle();
  EXPECT_FALSE(scenes.InSceneStack("Shop.morva") || scenes.InSceneStack("Town.morva"));
  EXPECT_EQ(Held(), 1u);
}

TEST_F(SceneManager, AFailedLoadRemovesItselfAndFreesItsWaiters) {
  Add("Shop.morva");
  Close("Shop.morva");
  EXPECT_EQ(Held(), 0u);

  EnterTown();
  Add("Shop.morva");
  const auto never = [](Ref<Host::Scene>) { ADD_FAILURE(); };
  scenes.LoadAdditiveScene("gone_lightmap.morva", never);
  scenes.LoadAdditiveScene("gone_lightmap.morva", never);
  scenes.OnCloseAdditiveModeAction("gone_lightmap.morva");
  scenes.LoadAdditiveScene("Cellar.morva", never);
  Settle();
  EXPECT_TRUE(scenes.InSceneStack("Shop.morva") && !scenes.InSceneStack("Cellar.morva") && !scenes.IsLoading());
  Add("Cellar.morva");
  EXPECT_EQ(Live(), "Cellar Cellar Cellar ");
  // The asset system names the cause; the manager adds nothing of its own.
  EXPECT_THAT(app.Errors(), ElementsAre("cannot load gone_lightmap.morva: no asset has the key gone_lightmap.morva"));
}

TEST_F(SceneManager, TheLoadingViewCoversALoadThatOutlivesTheManager) {
  const Ref<Host::Camera> camera = XSceneManager::CreateChangeMapCamera();
  bool loaded = false;
  scenes.LoadScene("Town.morva", [&](Ref<Host::Scene>) { loaded = true; });
  scenes.Owner().DestroyNow();
  EXPECT_TRUE(camera->Enabled());
  ASSERT_TRUE(app.StepUntil([&] { return loaded; }));
  app.Step(0.2);
  EXPECT_EQ(Views().TryGetView<UILoadingCtrl>()->Owner().GetComponent<Host::Slider>()->Value(), 1);
  app.Step(0.1);
  EXPECT_FALSE(Views().TryGetView<UILoadingCtrl>() || camera->Enabled());
}

}  // namespace
}  // namespace Framework::Resource::AssetManager
