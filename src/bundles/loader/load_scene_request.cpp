/*
 * Takes one scene from its bundle's answer to a loaded scene and back. OnItemLoaded starts the
 * load, either at once or as an operation that UpdateLoading polls from the shared scene set, and
 * both ways meet in OnSceneLoaded. An Unload that comes before the load is done only sets
 * m_loadCancel, and the next step to finish acts on it. Dispose gives the bundle reference back.
 */
#include "bundles/loader/load_scene_request.h"

#include "bundles/loader/load_helper.h"
#include "core/logging/logger.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {

using enum LoadSceneRequest::RequestState;

constexpr LazyLogger<"LoadSceneRequest"> kLog;

LoadSceneRequest::LoadSceneRequest(std::string assetPath, bool async, Host::LoadMode mode, LoadingSets& sets)
    : m_assetPath(std::move(assetPath)), m_async(async), m_mode(mode), m_sets(sets) {}

std::string LoadSceneRequest::ScenePath() const { return Format("{0}/{1}", LoadHelper::ResourcesFolder, m_assetPath); }

void LoadSceneRequest::AddCallback(Action callback) {
  if (m_state == Complete) return callback();
  m_loadTasks.push_back(std::move(callback));
}

void LoadSceneRequest::OnItemLoaded(LoadAssetItem* item) {
  if (!item) return kLog->ErrorFormat("scene request {0} can't load asset item", m_assetPath);
  m_item = item;
  // Unload came while the bundle was still loading, so the scene is not started.
  if (m_loadCancel) return Dispose();
  m_state = LoadingScene;
  if (!m_async) return OnSceneLoaded(BundleScenes::Load(SceneName(), m_mode));
  m_operation = BundleScenes::LoadAsync(SceneName(), m_mode);
  m_sets.scenes.Add(shared_from_this());
}

void LoadSceneRequest::UpdateLoading() {
  // A scene that does not exist has no operation, and only an Unload ends the wait for it.
  if (!IsActive() || !(m_operation ? m_operation->IsDone() : m_loadCancel)) return;
  if (m_state == UnloadingScene || !m_operation) return Dispose();
  OnSceneLoaded(m_operation->result);
}

void LoadSceneRequest::OnSceneLoaded(Host::Ref<Host::Scene> scene) {
  m_scene = std::move(scene);
  if (m_loadCancel) {
    if (m_mode == Host::LoadMode::Single) return Dispose();
    m_state = UnloadingScene;
    m_operation = BundleScenes::UnloadAsync(m_scene);
    // A synchronous load never joined the set. For a request that is already in it, the set drops
    // the duplicate.
    return m_sets.scenes.Add(shared_from_this());
  }
  m_state = Complete;
  while (!m_loadTasks.empty() && !m_sets.disposed) {
    // Moved out of the list before it runs, since a callback may call Unload, which clears the
    // list.
    const Action callback = std::move(m_loadTasks.front());
    m_loadTasks.pop_front();
    Host::Console::Guard(callback);
  }
}

void LoadSceneRequest::Unload() {
  m_loadTasks.clear();
  if (m_state == WaitBundle || m_state == LoadingScene) m_loadCancel = true;
  if (m_state != Complete) return;
  if (m_mode == Host::LoadMode::Additive) BundleScenes::UnloadAsync(m_scene);
  Dispose();
}

void LoadSceneRequest::Dispose() {
  m_state = NotLoad;
  m_loadCancel = false;
  // m_item is null before Release runs, so a second Dispose releases nothing.
  if (m_item) std::exchange(m_item, nullptr)->Release();
}

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
