#pragma once

#include "host/scene/scene_object.h"

namespace Framework::MorvaPooler::Scripts {

/// The operations of PoolableGameObject, on the object that carries it. One that carries none gives an error entry.
class GameObjectPool {
 public:
  static bool& verboseLogging();

  static Host::Ref<Host::SceneObject> GetObj(Host::SceneObject& objToCreateFrom);
  static void ReleaseObj(Host::SceneObject& objToRelease);
  static void PopulatePoolWithObj(Host::SceneObject& objToPopulate, int amount);
  static void AddToPoolWithObj(Host::SceneObject& objToAddTo, int amount);
  static void IncrementPoolWithObj(Host::SceneObject& objToInc);

  /// Makes one copy in each frame, until `amount` are idle.
  static Host::Routine PopulatePoolCo(Host::Ref<Host::SceneObject> obj, int amount);

  static Host::Ref<Host::SceneObject> Get(Host::SceneObject& obj) { return GetObj(obj); }
  static void Release(Host::SceneObject& obj) { ReleaseObj(obj); }
  static void PopulatePool(Host::SceneObject& obj, int amount) { PopulatePoolWithObj(obj, amount); }
  static void AddToPool(Host::SceneObject& obj, int amount) { AddToPoolWithObj(obj, amount); }
  static void IncrementPool(Host::SceneObject& obj) { IncrementPoolWithObj(obj); }
};

}  // namespace Framework::MorvaPooler::Scripts
