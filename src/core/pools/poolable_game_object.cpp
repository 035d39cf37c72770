#include "core/pools/poolable_game_object.h"

#include "base/format.h"
#include "base/scope_exit.h"
#include "core/pools/game_object_pool.h"
#include "host/scene/fields.h"
#include "host/system/console.h"

namespace Framework::MorvaPooler::Scripts {

using Host::Ref;
using Host::SceneObject;

namespace {

struct Shared {
  Tessaroc::Delegate<void(SceneObject&)> onObjectCreation;
  Ref<SceneObject> container;
  Ref<SceneObject> persistedContainer;
};

void Notify(std::vector<Ref<Host::Component>> components, void (IGameObjectPoolable::*hook)()) {
  for (const auto& component : components) {
    if (auto* poolable = dynamic_cast<IGameObjectPoolable*>(component.Get())) (poolable->*hook)();
  }
}

}  // namespace

Tessaroc::Delegate<void(SceneObject&)>& PoolableGameObject::onObjectCreation() {
  return Tessaroc::Global<Shared>().onObjectCreation;
}

void PoolableGameObject::Describe(Host::Fields& fields) {
  fields("persistAcrossScenes", persistAcrossScenes)("releaseOnSceneTransition", releaseOnSceneTransition);
  fields("useCap", useCap)("capAmount", capAmount);
}

Ref<SceneObject>& PoolableGameObject::Container() const {
  Shared& shared = Tessaroc::Global<Shared>();
  return persistAcrossScenes ? shared.persistedContainer : shared.container;
}

void PoolableGameObject::Initialize() {
  Shared& shared = Tessaroc::Global<Shared>();
  if (!shared.container) shared.container = SceneObject::Create("[ObjectPool]");
  if (!shared.persistedContainer) {
    shared.persistedContainer = SceneObject::Create("[Persisted ObjectPool]");
    shared.persistedContainer->KeepAcrossScenes();
  }
  if (!std::exchange(m_subscribed, true)) {
    Host::Scenes::ActiveChanged().Add({this, &PoolableGameObject::OnActiveSceneChanged});
  }
}

void PoolableGameObject::AddToPool(int numberToAdd) {
  if (numberToAdd < 1) return;
  if (GameObjectPool::verboseLogging()) {
    Host::Console::Log(Tessaroc::Format("Adding {0} {1} to  pool.", numberToAdd, Owner().Name()));
  }
  Initialize();
  // Copies take over the flag, and so start inactive.
  const Tessaroc::ScopeExit restore([this, wasActive = Owner().ActiveSelf()] { Owner().SetActive(wasActive); });
  Owner().SetActive(false);
  for (int i = 0; i < numberToAdd && !(useCap && m_activeCount + AmountInPool() >= capAmount); ++i) MakeCopy();
}

void PoolableGameObject::MakeCopy() {
  const Ref<SceneObject> object = Owner().Instantiate();
  object->SetParent(Container());
  const Copy copy = object->GetComponent<PoolableGameObject>();
  copy->m_original = this;
  m_idle.push_back(copy);
  copy->SendCreationMessage();
}

void PoolableGameObject::SendCreationMessage() {
  if (std::exchange(m_createMessageSent, true)) return;
  onObjectCreation()(Owner());
  m_poolables = Owner().GetComponentsInTree<Host::Component>();
  Notify(m_poolables, &IGameObjectPoolable::OnObjectCreated);
}

Ref<PoolableGameObject> PoolableGameObject::Get() {
  Initialize();
  Copy copy = PopIdle();
  if (!copy) {
    if (useCap && m_activeCount >= capAmount) return ReuseObject();
    AddToPool(1);
    if (!(copy = PopIdle())) return {};
  }
  // The books are settled first, since the copy's hooks may release it at once.
  copy->m_isActive = true;
  ++m_activeCount;
  if (useCap || persistAcrossScenes) copy->m_liveNode = m_live.insert(m_live.end(), copy);
  copy->Owner().SetActive(true);
  return copy;
}

Ref<PoolableGameObject> PoolableGameObject::PopIdle() {
  Copy copy;
  for (; !copy && !m_idle.empty(); m_idle.pop_back()) copy = m_idle.back();
  return copy;
}

Ref<PoolableGameObject> PoolableGameObject::ReuseObject() {
  // Entries of destroyed or already released copies are dropped.
  for (; !m_live.empty() && !(m_live.front() && m_live.front()->m_isActive); m_live.pop_front()) {
    if (m_live.front()) m_live.front()->m_liveNode.reset();
  }
  if (m_live.empty()) return {};
  const Copy oldest = m_live.front();
  m_live.splice(m_live.end(), m_live, m_live.begin());
  Notify(oldest->m_poolables, &IGameObjectPoolable::OnObjectReused);
  return oldest;
}

void PoolableGameObject::Release() {
  if (!IsAlive()) return;
  if (!m_original) return Owner().SetActive(false);
  if (!std::exchange(m_isActive, false)) return;
  if (m_liveNode) m_original->m_live.erase(*std::exchange(m_liveNode, {}));
  if (!Container()) return;

  Owner().SetParent(Container(), Host::Keep::LocalPlace);
  Owner().SetActive(false);
  if (!m_original) return;
  m_original->m_idle.push_back(this);
  m_original->LowerActiveCount();
}

void PoolableGameObject::OnDestroy() {
  if (m_isActive && m_original) m_original->LowerActiveCount();
  Host::Scenes::ActiveChanged().Remove({this, &PoolableGameObject::OnActiveSceneChanged});
}

void PoolableGameObject::ReleaseObjects() {
  // A live copy's release takes its entry out of the list.
  while (!m_live.empty()) {
    if (const Copy first = m_live.front()) {
      first->Release();
    } else {
      m_live.pop_front();
    }
  }
}

void PoolableGameObject::ReleaseObjectsAndClearPool() {
  Initialize();
  ReleaseObjects();
  Clear();
}

void PoolableGameObject::Clear() {
  for (const Copy& copy : std::exchange(m_idle, {})) {
    if (copy) copy->Owner().Destroy();
  }
  for (const Copy& copy : std::exchange(m_live, {})) {
    if (copy) copy->m_liveNode.reset();
  }
  m_activeCount = 0;
}

void PoolableGameObject::OnActiveSceneChanged(Ref<Host::Scene>, Ref<Host::Scene>) {
  if (!persistAcrossScenes) return Clear();
  if (releaseOnSceneTransition) ReleaseObjects();
}

}  // namespace Framework::MorvaPooler::Scripts
