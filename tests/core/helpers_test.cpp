/*
 * Checks helpers for scene trees, paths, curves, restarts, annotated fields and lazy sequences.
 * The cases are independent of each other, and those that need a scene, a folder or a Java bridge
 * create a TestApp for it.
 */
#include <gmock/gmock.h>

#include "core/helpers/field_annotations.h"
#include "core/helpers/functional.h"
#include "core/helpers/morva_extension.h"
#include "core/helpers/utils_path.h"
#include "core/helpers/utils_platform.h"
#include "core/helpers/xmath.h"
#include "host/java/scripted_bridge.h"
#include "support/test_app.h"

namespace Framework::Utils {
namespace {

using Host::SceneObject;
using Host::Vec3;
using testing::ElementsAre;

TEST(Helpers, WalkAndSearchTrees) {
  using namespace MorvaExtension;
  Testing::TestApp app;
  Testing::LoadScene(R"({"objects": [{"name": "r", "children": [
      {"name": "a", "active": false, "children": [{"name": "b", "children": [{"name": "c"}]}]},
      {"name": "d", "children": [{"name": "e"}]}]}]})");
  SceneObject& root = *FindTransform({}, "/r");
  std::string seen;
  const auto note = [&](SceneObject& object) { seen += object.Name(); };
  // ExecuteAll acts on the inactive a but does not go below it, which gives ade. ExecuteAllType1
  // skips a itself yet goes below it, which gives bcde. Neither acts on the root.
  ExecuteAll(root, note, &SceneObject::ActiveSelf);
  ExecuteAllType1(root, note, &SceneObject::ActiveSelf);
  EXPECT_EQ(seen, "adebcde");
  EXPECT_EQ(DeepFindChild(root, "b/c")->Name(), "c");
  // Without a starting object the path begins at the scene's root objects. That is why a/b finds
  // nothing, while the inactive a on the way to b is no obstacle.
  EXPECT_EQ(FindTransform({}, "r/a/b")->Name(), "b");
  EXPECT_FALSE(FindTransform({}, "a/b"));
  EXPECT_FALSE(InScene(*Testing::MakeTemplate(R"({"name": "t"})")->Root()));
}

TEST(Helpers, PathsAndCurves) {
  Testing::TestApp app;
  EXPECT_EQ(UtilsPath::TranslatePath("{PersistentDir}/{Other}"), app.PersistentFolder() + "/{Other}");
  EXPECT_EQ(UtilsPath::TrimEndingSeparator("/a/b\\//"), "/a/b");
  EXPECT_EQ(UtilsPath::TrimEndingSeparator("/\\"), "");
  // With the bounds the wrong way round the first one wins: 5 is below 10, so the result is 10.
  EXPECT_EQ(XMath::Clamp(5, 10, 0), 10);
  EXPECT_EQ(XMath::BezierLerp({0, 0, 0}, {4, 0, 0}, Host::kUp, 0.5f), Vec3(1, 1, 0));
  EXPECT_THAT(XMath::GetBezierPointsUseQuadratic({0, 0, 0}, {4, 0, 0}, Host::kUp, 3, 7),
              ElementsAre(Vec3(0), Vec3(2, 0, 0), Vec3(4, 0, 0)));
}

TEST(Helpers, ARestartLaunchesBeforeItKills) {
  using Host::Java::ScriptedBridge;
  std::vector<std::string> calls;
  Testing::TestApp app;
  // Records the name of each Java call and answers with an empty value. The launch has to come
  // before killProcess, since the process can do nothing after it.
  Host::Java::Bridge::Install(std::make_shared<ScriptedBridge>([&](const ScriptedBridge::Invocation& call) {
    calls.push_back(call.method);
    return Host::Java::Value();
  }));
  UtilsPlatform::RestartAndroid();
  EXPECT_THAT(calls, ElementsAre("getPackageManager", "getLaunchIntentForPackage", "setFlags", "startActivity",
                                 "finish", "myPid", "killProcess"));
}

TEST(Helpers, ACurveBoundKeepsEachCornerInItsField) {
  constexpr Tessaroc::ClampedCurveAttribute bounds(1, 2, 3, 4);
  EXPECT_EQ(std::vector({bounds.MinX, bounds.MinY, bounds.MaxX, bounds.MaxY}), std::vector<float>({1, 2, 3, 4}));
  static_assert(std::is_same_v<Tessaroc::Annotated<float, bounds, Tessaroc::RenderingLayerMaskAttribute{}>, float>);
}

TEST(Functional, ListsMayChangeUnderTheHelpers) {
  using namespace Tessaroc::Core::Functional;
  std::vector<std::string> list{"a", "b"};
  auto reversed = Fold::Reverse(list);
  // The callback appends during the walk, which may move the vector's storage. The reversed view
  // was made earlier but reads the list when it is folded, so it yields a!, b, a.
  For::ForCall(list, [&](const std::string& element, int index) {
    if (index == 0) list.push_back(element + "!");
  });
  EXPECT_EQ(Fold::FoldR(list, std::plus(), std::string("x")), "xaba!");
  EXPECT_EQ(Fold::FoldL(reversed, std::plus(), std::string()), "a!ba");
}

TEST(Functional, EachWalkOfALazySequenceStartsOverOnItsSource) {
  using namespace Tessaroc::Core::Functional;
  std::vector<std::string> list{"a", "b"};
  int calls = 0;
  auto marked = For::IteratorCall(list, [&](const std::string& element) {
    ++calls;
    return element + "!";
  });
  auto reversed = Fold::Reverse(list);
  // Nothing has been marked yet: the function runs when the sequence is walked, once for each of
  // the two elements.
  EXPECT_EQ(calls, 0);
  std::string pairs;
  for (const std::string& outer : reversed) {
    // Both loops walk the same object, so each walk needs a position of its own.
    for (const std::string& inner : reversed) pairs += outer + inner + " ";
  }
  EXPECT_EQ(pairs, "bb ba ab aa ");
  EXPECT_EQ(Fold::FoldL(marked, std::plus(), std::string()), "a!b!");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Fold::FoldL(Fold::Reverse(std::vector<std::string>{"x", "y"}), std::plus(), std::string()), "yx");
}

}  // namespace
}  // namespace Framework::Utils
