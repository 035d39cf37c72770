#include "core/pools/game_object_pool.h"

#include "base/format.h"
#include "core/pools/poolable_game_object.h"
#include "host/system/console.h"

namespace Framework::MorvaPooler::Scripts {

using Host::Ref;
using Host::SceneObject;

namespace {

constexpr std::string_view REQUIRES_COMP = "ObjectPool - {0} requires a PoolableGameObject component for {1}()";

struct Switches {
  bool verboseLogging = false;
};

Ref<PoolableGameObject> PoolOf(const SceneObject& object, std::string_view operation) {
  const auto pool = object.GetComponent<PoolableGameObject>();
  if (!pool) Host::Console::Error(Tessaroc::Format(REQUIRES_COMP, object.Name(), operation));
  return pool;
}

}  // namespace

bool& GameObjectPool::verboseLogging() { return Tessaroc::Global<Switches>().verboseLogging; }

Ref<SceneObject> GameObjectPool::GetObj(SceneObject& objToCreateFrom) {
  const auto pool = PoolOf(objToCreateFrom, "Get");
  const auto copy = pool ? pool->Get() : nullptr;
  return copy ? &copy->Owner() : nullptr;
}

void GameObjectPool::ReleaseObj(SceneObject& objToRelease) {
  if (const auto copy = PoolOf(objToRelease, "Release")) copy->Release();
}

void GameObjectPool::PopulatePoolWithObj(SceneObject& objToPopulate, int amount) {
  if (const auto pool = PoolOf(objToPopulate, "PopulatePool")) pool->PopulatePool(amount);
}

void GameObjectPool::AddToPoolWithObj(SceneObject& objToAddTo, int amount) {
  if (const auto pool = PoolOf(objToAddTo, "AddToPool")) pool->AddToPool(amount);
}

void GameObjectPool::IncrementPoolWithObj(SceneObject& objToInc) {
  if (const auto pool = PoolOf(objToInc, "IncrementPool")) pool->IncrementPool();
}

Host::Routine GameObjectPool::PopulatePoolCo(Ref<SceneObject> obj, int amount) {
  const auto pool = PoolOf(*obj, "PopulatePool");
  for (int left = pool ? amount - pool->AmountInPool() : 0; left > 0 && pool; --left) {
    pool->IncrementPool();
    co_await Host::NextFrame();
  }
  co_await Host::NextFrame();
}

}  // namespace Framework::MorvaPooler::Scripts
