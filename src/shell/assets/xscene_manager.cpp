/*
 * Starts the scene stack's routines on behalf of callers and keeps the one camera used during
 * scene changes.
 */
#include "shell/assets/xscene_manager.h"

#include "base/text.h"
#include "core/routines/coroutine_executors.h"

namespace Framework::Resource::AssetManager {

using Utils::CoRoutineExecutors;

// The routine receives a share of m_stack, not the manager, and runs on the common executor.
// Closing runs as a routine of this object instead.
void XSceneManager::LoadScene(std::string sceneName, Loaded callback, Progress progress, bool isNeedLoading) {
  CoRoutineExecutors::Run(SceneStack::LoadSingle(m_stack, std::move(sceneName), callback, progress, isNeedLoading));
}

void XSceneManager::LoadAdditiveScene(std::string sceneName, Loaded callback) {
  CoRoutineExecutors::Run(SceneStack::LoadAdditive(m_stack, std::move(sceneName), callback));
}

void XSceneManager::OnCloseAdditiveModeAction(std::string sceneName) {
  StartRoutine(SceneStack::Close(m_stack, std::move(sceneName)));
}

// The extension is removed wherever it occurs in the name, and before the change to lower case.
std::string XSceneManager::SceneNameToLoadName(std::string_view sceneName) {
  return Tessaroc::ToLower(Tessaroc::ReplaceAll(sceneName, ".morva", ""));
}

Host::Ref<Host::Camera>& XSceneManager::_changeMapCamera() {
  // A type of its own keeps this global apart from any other camera reference.
  struct ChangeMapCamera : Host::Ref<Host::Camera> {};
  return Tessaroc::Global<ChangeMapCamera>();
}

Host::Ref<Host::Camera> XSceneManager::CreateChangeMapCamera() {
  Host::Ref<Host::Camera>& camera = _changeMapCamera();
  // The reference leads to the global itself, so the new camera is stored there and later calls
  // return it.
  if (!camera) camera = XSceneSetting::CreateMapChangeCamera();
  return camera;
}

}  // namespace Framework::Resource::AssetManager
