#include "host/scene/scene.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/test_app.h"

namespace Host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Writes each hook to the console, and does what `act` says in the hook that `when` names.
class Probe final : public Component {
 public:
  void Describe(Fields& fields) override { fields("when", when)("act", act)("friends", friends)("note", note); }

  std::string when, act;
  std::vector<Ref<Probe>> friends;
  Ref<FileAsset> note;

 private:
  void OnCreate() override { Hook("create"); }
  void OnEnable() override { Hook("enable"); }
  void OnFirstFrame() override { Hook("first"); }
  void OnFixedUpdate() override { Hook("fixed"); }
  void OnUpdate() override { Hook("update"); }
  void OnLateUpdate() override { Hook("late"); }
  void OnDisable() override { Hook("disable"); }
  void OnDestroy() override { Hook("destroy"); }
  void OnApplicationQuit() override { Hook("quit"); }

  void Hook(const std::string& hook) {
    Console::Log(Owner().Name() + "." + hook);
    if (hook != when) return;
    if (act == "throw") throw std::runtime_error("boom");
    if (act == "destroy") Owner().Destroy();
    if (act == "destroyParentNow") Owner().Parent()->DestroyNow();
  }
};

class SceneTest : public testing::Test {
 protected:
  SceneTest() { RegisterComponents<Probe>(); }

  std::string Story() {
    const std::string story = Tessaroc::Join(app.Lines(Console::Kind::Plain), " ");
    app.ClearEntries();
    return story;
  }

  static Ref<Probe> Add(const std::string& name, const Ref<SceneObject>& parent = {}) {
    return SceneObject::Create(name, parent)->AddComponent<Probe>();
  }

  Testing::TestApp app;
};

TEST_F(SceneTest, HooksRunInOrderAndAThrowStopsNothing) {
  Testing::LoadScene(R"({"objects": [
    {"name": "a", "components": [{"type": "Host.Probe", "fields": {"when": "update", "act": "throw"}}]},
    {"name": "b", "components": [{"type": "Host.Probe"}]},
    {"name": "c", "components": [{"type": "Host.Probe", "fields": {"when": "create", "act": "destroy"}}]},
    {"name": "d", "active": false, "components": [{"type": "Host.Probe"}]}]})");
  EXPECT_EQ(Story(), "a.create a.enable b.create b.enable c.create c.enable");
  app.Step(0.03);
  EXPECT_THAT(app.Errors(), ElementsAre(R"(runtime_error: boom (OnUpdate of Host.Probe on "a", scene "Test"))"));
  EXPECT_EQ(Story(), "a.first b.first a.fixed b.fixed a.update b.update a.late b.late c.disable c.destroy");
  app.Restart();
  EXPECT_EQ(Story(), "a.quit b.quit a.disable a.destroy b.disable b.destroy");
}

TEST_F(SceneTest, AnExceptionFromAHookNamesTheHookTheTypeTheObjectAndTheScene) {
  Testing::LoadScene(R"({"objects": [{"name": "harbour", "children": [
    {"name": "create", "components": [{"type": "Host.Probe", "fields": {"when": "create", "act": "throw"}}]},
    {"name": "first", "components": [{"type": "Host.Probe", "fields": {"when": "first", "act": "throw"}}]},
    {"name": "quit", "components": [{"type": "Host.Probe", "fields": {"when": "quit", "act": "throw"}}]}]}]})");
  app.Step();
  app.Restart();
  EXPECT_THAT(app.Errors(),
              ElementsAre(R"(runtime_error: boom (OnCreate of Host.Probe on "harbour/create", scene "Test"))",
                          R"(runtime_error: boom (OnFirstFrame of Host.Probe on "harbour/first", scene "Test"))",
                          R"(runtime_error: boom (OnApplicationQuit of Host.Probe on "harbour/quit", scene "Test"))"));
}

TEST_F(SceneTest, ActivityFollowsTheTree) {
  const auto off = SceneObject::Create("off");
  off->SetActive(false);
  const auto probe = Add("a", off);
  app.Step(0);
  EXPECT_EQ(Story(), "");
  EXPECT_FALSE(Scenes::Find("a"));
  EXPECT_TRUE(off->Find("a"));

  probe->Owner().SetParent({});
  app.Step(0);
  probe->SetEnabled(false);
  app.Step(0);
  probe->SetEnabled(true);
  app.Step(0);
  EXPECT_EQ(Story(), "a.create a.enable a.first a.update a.late a.disable a.enable a.update a.late");
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrame) {
  const auto parent = SceneObject::Create("parent");
  const auto child = Add("child", parent);
  parent->Destroy();
  EXPECT_TRUE(child);
  app.Step(0);
  EXPECT_FALSE(child);
  EXPECT_THROW(parent->Name(), Tessaroc::NullReferenceError);
}

TEST_F(SceneTest, AnyHookMayDestroyTheTreeItRunsIn) {
  for (const char* hook : {"first", "update", "disable", "destroy"}) {
    const auto parent = SceneObject::Create("parent");
    const auto child = Add("a", parent);
    Add("b", parent);
    child->when = hook;
    child->act = "destroyParentNow";
    app.Step(0);
    if (child) child->Owner().DestroyNow();
    EXPECT_FALSE(parent) << hook;
    const auto lines = app.Lines(Console::Kind::Plain);
    EXPECT_EQ(std::ranges::count(lines, "a.destroy"), 1) << hook;
    EXPECT_EQ(std::ranges::count(lines, "b.destroy"), 1) << hook;
    app.ClearEntries();
  }
}

TEST_F(SceneTest, ACopyPointsIntoItselfAndOutlivesItsTemplate) {
  FileAsset note({});
  auto stored = Testing::MakeTemplate(R"({"name": "root", "components": [
      {"type": "Host.Probe", "fields": {"friends": ["#kid", null], "note": "note.txt"}}],
    "children": [{"name": "kid", "id": "kid", "position": [1, 2, 3], "components": [{"type": "Host.Probe"}]}]})",
                                      [&](const std::string&) { return Ref<Asset>(&note); });
  const auto outsider = Add("outsider");
  stored->Root()->GetComponent<Probe>()->friends[1] = outsider;
  Story();

  const auto copy = stored->Instantiate();
  stored.reset();
  EXPECT_EQ(Story(), "root (copy).create root (copy).enable kid.create kid.enable");
  EXPECT_THAT(copy->GetComponent<Probe>()->friends, ElementsAre(copy->Find("kid")->GetComponent<Probe>(), outsider));
  EXPECT_EQ(copy->GetComponent<Probe>()->note.Get(), &note);
  EXPECT_EQ(copy->Find("kid")->Position(), Vec3(1, 2, 3));
}

TEST_F(SceneTest, ABadFileNamesThePlaceAndLeavesTheOldScene) {
  const auto survivor = SceneObject::Create("survivor");
  const std::pair<std::string, std::string> cases[] = {
      {"{\n,", "Test.morva: line 2: not valid JSON"},
      {R"({})", "objects[0].name: is missing"},
      {R"({"name": "a", "layer": 32})", "objects[0].layer: expected a number from 0 to 31"},
      {R"({"name": "a", "children": [{"name": "b", "scale": [1]}]})",
       R"(children[0].scale: expected a list of 3 (object "a/b"))"},
      {R"({"name": "a", "components": [{"type": "Nope"}]})", "there is no component type \"Nope\""},
      {R"({"name": "a", "components": [{"type": "Host.Probe", "fields": {"wen": ""}}]})",
       R"(fields.wen: there is no such field (object "a"))"},
      {R"({"name": "a", "components": [{"type": "Host.Probe", "fields": {"friends": ["#x"]}}]})", "friends[0]: no obj"},
      {R"({"name": "a", "components": [{"type": "Host.Camera", "fields": {"clear": "Skybx"}}]})",
       R"(fields.clear: "Skybx" is no CameraClear, which is one of Skybox, SolidColor, Depth, Nothing (object "a"))"},
  };
  for (const auto& [object, message] : cases) {
    EXPECT_THAT([&] { Testing::LoadScene("{\"objects\": [" + object + "]}"); },
                ThrowsMessage<Tessaroc::FormatError>(HasSubstr(message)));
  }
  EXPECT_TRUE(survivor);
}

TEST_F(SceneTest, FieldsDescribeWhatAFileGivesAndTheirDefaults) {
  const auto form = [](std::string_view type, std::string_view field) {
    const auto made = Tessaroc::TypeRegistry::Create<Component>(type);
    const auto asset = made ? nullptr : Tessaroc::TypeRegistry::Create<DataAsset>(type);
    const std::vector<FieldForm> forms = made ? Fields::Of(*made).Forms() : Fields::Of(*asset).Forms();
    const auto found = std::ranges::find(forms, field, &FieldForm::name);
    return found == forms.end()
               ? "no field"
               : Tessaroc::Format("{0} = {1} {2}", found->type, found->initial, Tessaroc::Join(found->allowed, ","));
  };
  EXPECT_EQ(form("Host.Camera", "clear"), R"(CameraClear = "Skybox" Skybox,SolidColor,Depth,Nothing)");
  EXPECT_EQ(form("Host.Camera", "viewport"), "list of 4 numbers = [0, 0, 1, 1] ");
  EXPECT_EQ(form("Host.Camera", "target"), "Host.Texture asset = null ");
  EXPECT_EQ(form("Host.Slider", "fill"), "Host.UiRect by #id = null ");
  EXPECT_EQ(form("Host.Image", "bottomColor"), "list of 4 numbers, or null = null ");
  EXPECT_EQ(form("Host.Light", "baking.type"), R"(BakeType = "Realtime" Realtime,Mixed,Baked)");
  EXPECT_EQ(form("Host.AnimationClip", "tracks[].keys"), "list of list of 3 numbers = [] ");
}

TEST_F(SceneTest, ASingleLoadReplacesAllButKeptObjects) {
  const auto first = Testing::LoadScene(R"({"objects": [{"name": "x"}, {"name": "kept"}]})");
  const auto second = Testing::LoadScene(R"({"objects": [{"name": "x"}]})", LoadMode::Additive);
  EXPECT_EQ(&Scenes::Find("x")->OwningScene(), first.Get());
  Scenes::Find("kept")->KeepAcrossScenes();
  Scenes::Unloaded().Add([](Ref<Scene>) { Console::Log("unloaded"); });
  Scenes::ActiveChanged().Add([](Ref<Scene>, Ref<Scene>) { Console::Log("active"); });
  Scenes::Loaded().Add([](Ref<Scene>, LoadMode) { Console::Log("loaded"); });

  const auto third = Testing::LoadScene(R"({"objects": []})");
  EXPECT_EQ(Story(), "unloaded unloaded active loaded");
  EXPECT_FALSE(first || second || Scenes::Find("x"));
  EXPECT_TRUE(Scenes::Find("kept"));
  EXPECT_EQ(&Scenes::Active(), third.Get());
}

TEST_F(SceneTest, APathThatBeginsWithASlashFindsARootObjectOnly) {
  Testing::LoadScene(R"({"objects": [{"name": "a", "children": [{"name": "b"}]}, {"name": "c"}]})");
  EXPECT_TRUE(Scenes::Find("b"));
  EXPECT_FALSE(Scenes::Find("/b"));
  EXPECT_EQ(Scenes::Find("/a/b"), Scenes::Find("b"));
  EXPECT_EQ(Scenes::Find("/c"), Scenes::Find("c"));
}

TEST_F(SceneTest, TransformsComposeAndSurviveAChangeOfParent) {
  const auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-3f; };
  const auto parent = SceneObject::Create("parent");
  const auto child = SceneObject::Create("child", parent);
  child->SetLocalPosition({0, 0, 1});
  EXPECT_EQ(child->Position(), Vec3(0, 0, 1));
  parent->SetLocalRotation(FromEuler({0, 90, 0}));
  parent->SetLocalScale(Vec3(2));
  EXPECT_TRUE(near(child->Position(), {2, 0, 0}));
  EXPECT_THROW(parent->SetParent(child), Tessaroc::InvalidOperationError);

  child->SetParent({});
  EXPECT_TRUE(near(child->LocalPosition(), {2, 0, 0}) && near(child->Forward(), kRight));
  EXPECT_TRUE(near(ToEuler(FromEuler({30, 200, 310})), {30, 200, 310}));
  EXPECT_TRUE(near(ToEuler(LookRotation({1, -1, 0})), {45, 90, 0}));
}

}  // namespace
}  // namespace Host
