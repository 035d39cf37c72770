/*
 * Exercises a pool of plain objects and a pool of copies of a scene template; with a cap set, Get
 * on a full pool hands out the oldest object in use. Pooled objects append a letter to a story at
 * each callback, so one comparison checks both the calls and their order. The fixture's members
 * depend on each other in sequence: application, template, then the pool component on the
 * template's root.
 */
#include <gmock/gmock.h>

#include "core/pools/game_object_pool.h"
#include "core/pools/object_pool.h"
#include "core/pools/poolable_game_object.h"
#include "support/test_app.h"

namespace Framework::MorvaPooler::Scripts {
namespace {

struct Bullet : IPoolable {
  void OnPoolCreate() override { story += "c"; }
  void OnPoolGet() override { story += "g"; }
  void OnPoolRelease() override { story += "r"; }
  void OnPoolReuse() override { story += "u"; }
  std::string story;
};
using Bullets = SObjectPool<Bullet>;

struct Spark : Host::Component, IGameObjectPoolable {
  void OnObjectCreated() override { story += "c"; }
  void OnObjectReused() override { story += "u"; }
  std::string story;
};

class ObjectPools : public testing::Test {
 protected:
  ObjectPools() { stored->Root()->AddComponent<Spark>(); }

  Testing::TestApp app;
  std::unique_ptr<Host::Template> stored = Testing::MakeTemplate(R"({"name": "spark"})");
  Host::Ref<PoolableGameObject> pool = stored->Root()->AddComponent<PoolableGameObject>();
};

TEST_F(ObjectPools, ACappedPlainPoolReusesTheOldest) {
  for (const bool cached : {false, true}) {
    app.Restart();
    Bullets::Settings() = {.useCap = true, .capAmount = 2, .useDictionaryCache = cached};
    const auto first = Bullets::Get(), second = Bullets::Get();
    EXPECT_EQ(Bullets::Get(), first);
    Bullets::Release(second);
    EXPECT_EQ(Bullets::Get(), second);
    EXPECT_EQ(Bullets::Get(), first);
    // The first bullet is created, got, then reused by the third and fifth Get; the second is
    // created, got, released and got again by the fourth.
    EXPECT_EQ(first->story + " " + second->story, "cguu cgrg");
  }
}

TEST_F(ObjectPools, ADroppedObjectIsReportedOnce) {
  ObjectPoolGeneral::detectLeaks() = true;
  Bullets::Get();
  ObjectPoolGeneral::CheckForLeaks();
  Bullets::PopulatePool(2);
  EXPECT_THAT(app.Errors(), testing::ElementsAre(testing::HasSubstr("Scripts.Bullet was GC'd")));
}

TEST_F(ObjectPools, ACappedTemplateReusesTheOldestCopy) {
  pool->useCap = true;
  pool->capAmount = 2;
  const auto first = pool->Get(), second = pool->Get();
  EXPECT_EQ(pool->Get(), first);
  EXPECT_EQ(first->Owner().GetComponent<Spark>()->story, "cu");
  second->Release();
  // Releasing twice must not store the copy twice, so the count below stays 1.
  second->Release();
  EXPECT_FALSE(second->Owner().ActiveSelf());
  EXPECT_EQ(pool->AmountInPool(), 1);
  EXPECT_EQ(pool->Get(), second);
}

TEST_F(ObjectPools, SurvivesDestroyedIdleCopiesAndAReleaseAfterClear) {
  pool->useCap = true;
  pool->capAmount = 1;
  pool->PopulatePool(1);
  // Destroys the idle copy behind the pool's back; Get must still return a live one.
  Host::Scenes::Find("[ObjectPool]")->Child(0).DestroyNow();
  const auto copy = pool->Get();
  ASSERT_TRUE(copy);

  pool->Clear();
  copy->Release();
  EXPECT_EQ(pool->Get(), copy);
  EXPECT_EQ(pool->Get(), copy);
}

// Gives its copy back as soon as the copy is shown.
struct Recoil : Host::Component {
  void OnEnable() override { Owner().GetComponent<PoolableGameObject>()->Release(); }
};

TEST_F(ObjectPools, ACopyThatReleasesItselfWhenShownIsCountedAsIdle) {
  pool->useCap = true;
  pool->capAmount = 2;
  stored->Root()->AddComponent<Recoil>();
  const auto copy = pool->Get();
  EXPECT_FALSE(copy->Owner().ActiveSelf());
  // The copy that released itself already counts as idle, so only one of the five fits under the
  // cap of 2.
  pool->AddToPool(5);
  EXPECT_EQ(pool->AmountInPool(), 2);
}

TEST_F(ObjectPools, ASceneChangeEmptiesAPoolUnlessItPersists) {
  for (const bool persists : {false, true}) {
    pool->persistAcrossScenes = persists;
    Host::StartDetached(GameObjectPool::PopulatePoolCo(stored->Root(), 3));
    // Starting the coroutine makes one copy at once; the other two come during the stepped frames.
    EXPECT_EQ(pool->AmountInPool(), 1);
    app.StepFrames(4);
    const auto copy = GameObjectPool::Get(*stored->Root());
    Testing::LoadScene(R"({"objects": []})");
    // Two copies are idle and one is out when the scene loads. A persisting pool takes that one
    // back, giving 3; otherwise the copy is destroyed too.
    EXPECT_EQ(pool->AmountInPool(), persists ? 3 : 0);
    EXPECT_EQ(static_cast<bool>(copy), persists);
  }
  EXPECT_FALSE(GameObjectPool::Get(*Host::SceneObject::Create("plain")));
  EXPECT_THAT(app.Errors(),
              testing::ElementsAre("ObjectPool - plain requires a PoolableGameObject component for Get()"));
}

}  // namespace
}  // namespace Framework::MorvaPooler::Scripts
