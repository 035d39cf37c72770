#pragma once

#include <list>
#include <optional>
#include <vector>

#include "base/delegate.h"
#include "host/scene/scene.h"

namespace Framework::MorvaPooler::Scripts {

/// A component of a pooled object that wants to know what happens to it.
class IGameObjectPoolable {
 public:
  virtual ~IGameObjectPoolable() = default;

  virtual void OnObjectCreated() = 0;
  /// The object is taken from its user and handed out again, because the cap is reached.
  virtual void OnObjectReused() = 0;
};

/// On a template it is the pool of that template's copies; on a copy, the way back. Main thread only.
class PoolableGameObject final : public Host::Component {
 public:
  /// Is told of every new copy.
  static Tessaroc::Delegate<void(Host::SceneObject&)>& onObjectCreation();

  void Describe(Host::Fields& fields) override;

  /// An active copy, still below the pool's container. Empty when the cap is reached and nothing can be reused.
  Host::Ref<PoolableGameObject> Get();

  /// On a copy. An object that no pool made is only deactivated.
  void Release();

  /// Makes copies until this many are idle.
  void PopulatePool(int numberToPopulate) { AddToPool(numberToPopulate - AmountInPool()); }
  void AddToPool(int numberToAdd);
  void IncrementPool() { AddToPool(1); }
  int AmountInPool() const { return static_cast<int>(m_idle.size()); }

  /// Releases the copies that are out, which are known only with a cap or persistence, then clears.
  void ReleaseObjectsAndClearPool();
  /// Destroys the idle copies and forgets the others.
  void Clear();

  bool persistAcrossScenes = false;
  /// With persistence: a change of the active scene releases every copy.
  bool releaseOnSceneTransition = true;
  /// Limits idle plus handed-out copies. At the cap, Get takes back the one that has been out longest.
  bool useCap = false;
  int capAmount = 0;

 private:
  using Copy = Host::Ref<PoolableGameObject>;

  void OnCreate() override { SendCreationMessage(); }
  void OnDestroy() override;

  void Initialize();
  void MakeCopy();
  void SendCreationMessage();
  Copy PopIdle();
  Copy ReuseObject();
  void ReleaseObjects();
  void OnActiveSceneChanged(Host::Ref<Host::Scene>, Host::Ref<Host::Scene>);
  Host::Ref<Host::SceneObject>& Container() const;
  void LowerActiveCount() { m_activeCount = std::max(m_activeCount - 1, 0); }

  // Of a template.
  bool m_subscribed = false;
  int m_activeCount = 0;
  std::vector<Copy> m_idle;
  std::list<Copy> m_live;

  // Of a copy.
  Copy m_original;
  bool m_isActive = false;
  bool m_createMessageSent = false;
  std::optional<std::list<Copy>::iterator> m_liveNode;
  std::vector<Host::Ref<Host::Component>> m_poolables;
};

}  // namespace Framework::MorvaPooler::Scripts
