/*
 * Runs scene loads and unloads as routines over one shared stack of entries. A load puts its entry
 * on the stack before it waits, and EndLoading then either fills in the scene or removes the
 * entry. The Complete methods choose the current scene and the one to fall back to, and have the
 * staging move the camera, lights and volume. Closing a scene reverses this, before the scene
 * itself is unloaded.
 */
#include "shell/assets/scene_stack.h"

#include <ranges>

#include "base/text.h"
#include "core/events/aot_event_manager.h"
#include "host/content/stowables.h"
#include "shell/assets/ui_loading_ctrl.h"
#include "shell/views/ui_manager.h"

namespace Framework::Resource::AssetManager {
namespace {

using Host::LoadMode;
using Host::Routine;
using Utils::AOTEventManager;

// The payload is one float, which UILoadingCtrl::OnProgress reads back by position and type.
void ReportToLoadingView(float progress) {
  AOTEventManager::BroadCast(Utils::AOTEventType::Loading_Progress_Event, Tessaroc::Value(progress));
}

}  // namespace

// The parameters are taken by value because the routine goes on after its caller has returned;
// `self` keeps the stack alive for as long.
Routine SceneStack::LoadSingle(Self self, std::string sceneName, Loaded callback, Progress progress,
                               bool isNeedLoading) {
  if (const Entry existing = self->GetSceneData(sceneName)) {
    co_await AwaitEntry(existing, callback);
    co_return;
  }
  // Added before the first wait, so a second request for the same name finds this entry and waits
  // for it instead of loading again.
  const Entry entry = self->AddStack(sceneName, LoadMode::Single);
  if (isNeedLoading) XUI::UIManager::Instance()->ShowView<UILoadingCtrl>(false);
  AOTEventManager::BroadCast(Utils::AOTEventType::XSceneManager_ChangeSingleScene);

  const auto loading = Host::Stowables::LoadScene(sceneName, LoadMode::Single);
  while (!loading.IsDone()) {
    progress(loading.Progress());
    if (isNeedLoading) ReportToLoadingView(loading.Progress());
    co_await Host::NextFrame();
  }
  if (!self->EndLoading(entry, loading.Result())) co_return;
  // The scene is made current before the callback, which can thus rely on MainCamera and the
  // stack.
  self->CompleteSingle(entry);
  callback(entry->scene);
  if (!isNeedLoading) co_return;
  // The loop ends as soon as the load is done, so its last report may be below 1. The full bar
  // then stays up for a quarter of a second.
  ReportToLoadingView(1);
  co_await Host::Seconds(0.25f);
  XUI::UIManager::Instance()->SafeHideView<UILoadingCtrl>(false);
}

Routine SceneStack::LoadAdditive(Self self, std::string sceneName, Loaded callback) {
  if (const Entry existing = self->GetSceneData(sceneName)) {
    co_await AwaitEntry(existing, callback);
    co_return;
  }
  // Comes after the lookup, so a repeated request still waits for its scene, and before AddStack,
  // because a new entry counts as loading and would block itself.
  if (self->IsLoading()) co_return;
  const Entry entry = self->AddStack(sceneName, LoadMode::Additive);
  const auto loading = Host::Stowables::LoadScene(sceneName, LoadMode::Additive);
  co_await Host::Finished(loading);
  if (!self->EndLoading(entry, loading.Result())) co_return;
  self->CompleteAdditive(entry);
  callback(entry->scene);
}

// Does nothing for an unknown name or a single scene, which only another single load replaces.
Routine SceneStack::Close(Self self, std::string sceneName) {
  const Entry entry = self->GetSceneData(sceneName);
  if (!entry || entry->IsSingle()) co_return;
  while (entry->loading) co_await Host::NextFrame();
  // During the wait the load may have failed, a single scene may have replaced the stack, or
  // another Close may have taken the entry. Erasing it before the fallback also keeps GetLastScene
  // from choosing it.
  if (std::erase(self->m_entries, entry) == 0) co_return;

  if (entry == self->m_current) {
    self->FallBackToLast();
  } else if (entry == self->m_last) {
    self->m_last = self->GetLastScene();
  }
  // Unloading comes last, when the staging has already moved on to another scene.
  const auto unloading = Host::Stowables::UnloadScene(entry->scene);
  co_await Host::Finished(unloading);
}

// Holds the entry itself, so it can still be read after it left the stack. An empty scene means
// that the load failed, and the callback is not run.
Routine SceneStack::AwaitEntry(Entry entry, Loaded callback) {
  while (entry->loading) co_await Host::NextFrame();
  if (entry->scene) callback(entry->scene);
}

bool SceneStack::IsLoading() const { return std::ranges::any_of(m_entries, &SceneData::loading); }

// A lightmap scene goes to index 1: with town and shop on the stack, "town_lightmap" gives town,
// town_lightmap, shop. On an empty stack it goes to the bottom.
SceneStack::Entry SceneStack::AddStack(const std::string& sceneName, LoadMode mode) {
  const auto entry = std::make_shared<SceneData>(sceneName, mode, Tessaroc::Contains(sceneName, "lightmap"));
  m_entries.insert(entry->isLightMap && !m_entries.empty() ? m_entries.begin() + 1 : m_entries.end(), entry);
  return entry;
}

SceneStack::Entry SceneStack::GetSceneData(std::string_view sceneName) const {
  const auto found = std::ranges::find(m_entries, sceneName, &SceneData::name);
  return found == m_entries.end() ? nullptr : *found;
}

// Gives the topmost finished entry other than the current one, or null. Entries still loading are
// passed over, as they have no scene yet.
SceneStack::Entry SceneStack::GetLastScene() const {
  for (const Entry& entry : m_entries | std::views::reverse) {
    if (!entry->loading && entry != m_current) return entry;
  }
  return nullptr;
}

bool SceneStack::EndLoading(const Entry& entry, const Host::Ref<Host::Scene>& scene) {
  entry->loading = false;
  entry->scene = scene;
  if (!scene) std::erase(m_entries, entry);
  return static_cast<bool>(scene);
}

void SceneStack::CompleteSingle(const Entry& entry) {
  m_last = nullptr;
  m_current = entry;
  m_entries = {entry};
  m_staging.SetUpSingle();
}

// A lightmap scene does not displace an ordinary additive one. If shop is current above town when
// town_lightmap arrives, shop stays current and town_lightmap becomes m_last. If town itself is
// current, town_lightmap takes over and town becomes m_last.
void SceneStack::CompleteAdditive(const Entry& entry) {
  if (!entry->isLightMap || !m_current || m_current->IsSingle() || m_current->isLightMap) {
    m_last = std::exchange(m_current, entry);
    Host::Scenes::SetActive(entry->scene);
  } else {
    m_last = GetLastScene();
  }
  if (!entry->isLightMap) m_staging.SetUpAdditive(entry->scene);
}

void SceneStack::FallBackToLast() {
  // Set before GetLastScene, which leaves out whatever is current. After shop closes above town
  // and town_lightmap, town_lightmap becomes current and town becomes m_last.
  m_current = m_last;
  if (!m_current) return;
  m_last = GetLastScene();
  if (m_current->IsSingle()) {
    if (m_last) Host::Scenes::SetActive(m_last->scene);
    m_staging.SetUpSingle();
  } else {
    Host::Scenes::SetActive(m_current->scene);
    SetCallbackSetUp();
  }
}

// Needs a current entry. For a lightmap scene, the nearest other entry from the top that is no
// lightmap decides: in the example of town and town_lightmap, that is town, so the single setup
// runs.
void SceneStack::SetCallbackSetUp() {
  if (!m_current->isLightMap) return m_staging.SetUpAdditive(m_current->scene);
  for (const Entry& entry : m_entries | std::views::reverse) {
    if (entry == m_current) continue;
    if (entry->IsSingle()) return m_staging.SetUpSingle();
    if (!entry->isLightMap) return m_staging.SetUpAdditive(m_current->scene);
  }
}

}  // namespace Framework::Resource::AssetManager
