/*
 * Runs the start-up as a state machine and gives the static operations access to its result. Init
 * moves the component to StartInit, and the next OnUpdate starts the reader. When the reader is
 * done the state becomes BeforeInitialized, and the following OnUpdate adds the catalogue and
 * reports completion. Callbacks and catalogues live in Global<Shared>, where static methods reach
 * them without an instance.
 */
#include "bundles/legacy/ab_mgr_handle.h"

#include "base/text.h"
#include "bundles/common/ab_help.h"
#include "host/system/console.h"
#include "resources/app_updater_config.h"
#include "resources/assets_file_system.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

constexpr LazyLogger<"ABMgrHandle"> kLog;

struct Shared {
  Host::Ref<ABMgrHandle> mInstance;
  Action onCompletedEvent;
  Delegate<void(ResourceLoadInitError)> onInitErrorEvent;
  std::string m_sSceneFolderName = "abscene";
  // A list keeps each catalogue at its address, which the callbacks held by its items and requests
  // are bound to.
  std::list<ABConfigHandle> catalogues;  // The last is in force; the game may still hold requests of earlier ones.
};

void LogSceneEvents() {
  Host::Scenes::Loaded().Add([](const Host::Ref<Host::Scene>& scene, Host::LoadMode mode) {
    kLog->DebugFormat("Scene load , scene name : {0} , loadMode : {1} .", scene ? scene->Name() : "",
                      mode == Host::LoadMode::Single ? "Single" : "Additive");
  });
  Host::Scenes::Unloaded().Add([](const Host::Ref<Host::Scene>& scene) {
    kLog->DebugFormat("Scene unload , scene name : {0}  .", scene ? scene->Name() : "");
  });
}

}  // namespace

void ABMgrHandle::OnCreate() {
  Owner().KeepAcrossScenes();
  // The component created last is the one that Init starts.
  Global<Shared>().mInstance = this;
}

void ABMgrHandle::Init(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError) {
  Shared& shared = Global<Shared>();
  if (!shared.mInstance) throw NullReferenceError("there is no ABMgrHandle component");
  shared.onCompletedEvent = std::move(onInitCompleted);
  shared.onInitErrorEvent = std::move(onInitError);
  // Only a component still in UnKnow is started, so a repeated Init does not disturb a reading in
  // progress.
  if (shared.mInstance->m_state == InitialState::UnKnow) shared.mInstance->m_state = InitialState::StartInit;
  LogSceneEvents();
}

InitialState ABMgrHandle::InitState() const {
  // m_state stays at LoadResManifest for the whole reading; the reader's phase tells how far it
  // has come.
  if (m_state != InitialState::LoadResManifest || m_reader.CurrentPhase() == CatalogueReader::Phase::ResManifest) {
    return m_state;
  }
  return m_reader.CurrentPhase() == CatalogueReader::Phase::DataManifest ? InitialState::LoadDataManifest
                                                                         : InitialState::LoadingFileList;
}

void ABMgrHandle::OnUpdate() {
  Shared& shared = Global<Shared>();
  if (m_state == InitialState::BeforeInitialized) {
    shared.catalogues.emplace_back(AbHelp::AbConfig());
    m_state = InitialState::Initialized;
    // Called after the catalogue and the state are in place, so the callback can load bundles
    // straight away. The exchange empties the event, so it runs once.
    Host::Console::Guard(std::exchange(shared.onCompletedEvent, nullptr));
  } else if (m_state == InitialState::StartInit) {
    StartReading();
  }
  m_reader.Update();
  if (!shared.catalogues.empty()) shared.catalogues.back().UpdateItem();
}

void ABMgrHandle::StartReading() {
  // Leaving StartInit keeps OnUpdate from starting the reader every frame. A failure does not
  // change the state, so the reading is not repeated.
  m_state = InitialState::LoadResManifest;
  m_reader.Start({.log = &OrSilent(kLog.Get()),
                  .builtInLine = "load buildin file list path :",
                  .done = [this] { m_state = InitialState::BeforeInitialized; },
                  .failed = [](ResourceLoadInitError error) { Global<Shared>().onInitErrorEvent(error); }});
}

ABConfigHandle* ABMgrHandle::ABConfigOperate() {
  std::list<ABConfigHandle>& catalogues = Global<Shared>().catalogues;
  return catalogues.empty() ? nullptr : &catalogues.back();
}

ABItem* ABMgrHandle::GetItem(std::string_view path) {
  const ABConfigHandle* catalogue = ABConfigOperate();
  return catalogue ? catalogue->GetItem(path) : nullptr;
}

bool ABMgrHandle::ABExist(std::string_view path) {
  ABConfigHandle* catalogue = ABConfigOperate();
  return catalogue && catalogue->RequestExist(path);
}

const std::string& ABMgrHandle::sceneFolderName() { return Global<Shared>().m_sSceneFolderName; }
void ABMgrHandle::SetSceneFolderName(std::string folder) { Global<Shared>().m_sSceneFolderName = std::move(folder); }

// The updated copy is looked up with the name's own case; `lowerName` affects only the built-in
// path, and there only the name. For the table "Item" with `ext` ".x", a root of "Data" and
// `lowerName` set, the lookup uses "Item.x" and the built-in path is made from "Data/item.x".
std::string ABMgrHandle::GetTableLoadPath(std::string_view tableName, bool& fileReadable, bool lowerName,
                                          std::string_view ext) {
  using namespace AppUpdaterLib::Runtime;
  const std::string name = std::string(tableName).append(ext);
  const std::string updated = UpdateResMapParser::UpdatedPathOf(name);
  fileReadable = !updated.empty();
  if (fileReadable) return updated;
  const std::string& root = AppUpdaterConfigManager::AppUpdaterConfig().localDataRoot;
  return AssetsFileSystem::GetStreamingAssetsPath((root.empty() ? "" : root + "/") +
                                                  (lowerName ? ToLower(name) : name));
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
