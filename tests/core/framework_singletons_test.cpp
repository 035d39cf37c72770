/*
 * Checks when plain and scene-bound singletons come into being, which one wins among duplicates
 * and how their managers drop them. It also checks the size warning and the completion callbacks
 * of SequencePool.
 */
#include <gmock/gmock.h>

#include "core/helpers/sequence_pool.h"
#include "core/singletons/mono_singleton.h"
#include "core/singletons/singleton.h"
#include "support/test_app.h"

namespace Framework::Utils {
namespace {

using testing::ElementsAre;

struct Plain : Singleton<Plain> {};
class Keeper : public MonoSingleton<Keeper> {};
class EarlyUser : public Host::Component {
  // In the scene below this object is listed first, so the Keeper is asked for before its own turn
  // to wake.
  void OnCreate() override { Keeper::Instance(); }
};

class Singletons : public testing::Test {
 protected:
  Testing::TestApp app;
};

TEST_F(Singletons, ExistFromCreateUntilTheirManagerDropsThem) {
  EXPECT_FALSE(Plain::Instance() || Keeper::Instance());
  EXPECT_THAT(app.Errors(), ElementsAre("should create MonoSingleton.Instance Keeper first"));
  EXPECT_EQ(Plain::Create(), Plain::Create());
  EXPECT_EQ(Keeper::Create(), Keeper::Create());
  EXPECT_TRUE(Host::Scenes::Find("__MonoSingletonDynamic/Keeper"));

  SingletonManager::DestroyAllSingleton();
  MonoSingletonManager::DestroyAllInstance();
  // The count is 1 although Create was called twice, as the second call returned the existing
  // instance.
  EXPECT_TRUE(app.Logged("SingletonManager.DestroyAllSingleton 1"));
  EXPECT_FALSE(Plain::HasInstance() || Keeper::HasInstance() || Host::Scenes::Find("__MonoSingletonDynamic"));
}

TEST_F(Singletons, TheFirstInASceneIsTheInstanceEvenWhenAskedForEarly) {
  Host::RegisterComponents<Keeper, EarlyUser>();
  Testing::LoadScene(R"({"objects": [
    {"name": "user", "components": [{"type": "Framework.Utils.EarlyUser"}]},
    {"name": "first", "components": [{"type": "Framework.Utils.Keeper"}]},
    {"name": "second", "components": [{"type": "Framework.Utils.Keeper"}]}]})");
  app.Step();
  // The early request finds the Keeper on first without an error about a missing Create. The one
  // on second then counts as the repeat, and its object is removed.
  EXPECT_THAT(app.Errors(), ElementsAre("repeat MonoSingleton.Awake Keeper second"));
  EXPECT_FALSE(Host::Scenes::Find("second"));

  Testing::LoadScene(R"({"objects": []})");
  // The instance outlives the load of an empty scene, so Create returns it and makes no new one.
  EXPECT_EQ(Keeper::Create()->Owner().Name(), "first");
}

TEST(SequencePool, WarnsAbove200AndCompletesAllOnClear) {
  Testing::TestApp app;
  SequencePool pool;
  int completed = 0;
  // 201 is the lowest count above the limit, and Clear must still complete every sequence.
  for (int i = 0; i < 201; ++i) pool.Get().OnComplete([&] { ++completed; });
  pool.Clear();
  EXPECT_EQ(completed, 201);
  EXPECT_THAT(app.Errors(), ElementsAre("LogError SequencePool mList.Count > 200 mList.Count = 201"));
}

}  // namespace
}  // namespace Framework::Utils
