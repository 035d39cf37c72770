/*
 * Takes the program from its first scene to the login scene. OnCreate prepares error handling, the
 * SDK channel and the settings, and OnFirstFrame shows the update panel and starts HotManager's
 * update. When that ends, FinishUpdate starts HandOver, which warms up shaders and loads the code
 * modules, and then EnterGame configures the module "Game" and creates its origin object.
 * LoadingLogic comes last: it hides the panel and loads the login scene.
 */
#include "boot/boot.h"

#include "core/events/aot_event_manager.h"
#include "core/locale/localization_manager.h"
#include "core/prefs/setting_manager.h"
#include "core/routines/coroutine_executors.h"
#include "host/code/code_runtime.h"
#include "host/system/address_forms.h"
#include "host/system/package.h"
#include "sdk/controller/sdk_controller.h"
#include "shell/assets/asset_manager.h"
#include "shell/assets/ui_loading_ctrl.h"
#include "shell/assets/xscene_manager.h"
#include "shell/hot_update/cache_eraser.h"
#include "shell/hot_update/cdn_selector.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_manager.h"
#include "shell/views/ui_manager.h"

namespace Boot {
namespace {

using namespace Framework::Resource::HotUpdate;
using Framework::Resource::AssetManager::AssetManager;
using Framework::Resource::AssetManager::UILoadingCtrl;
using Framework::Resource::AssetManager::XSceneManager;
using Framework::Utils::AOTEventManager;
using Framework::Utils::CoRoutineExecutors;
using Framework::XUI::UIManager;
using Host::Ref;
using Host::Routine;
using Host::Console::Log;
using Tessaroc::ValueList;
namespace AOTEventType = Framework::Utils::AOTEventType;

constexpr const char* kLoginScene = "Login.morva";
constexpr const char* kGameScene = "Game.morva";

// Needs the module "Game" to be loaded, so its callers run after ToLoadDLL.
const Host::CodeClass& GameClass(std::string_view name) { return Host::CodeRuntime::Module("Game").Class(name); }

// Skips a field that the class lacks, so the downloaded module need not declare every setting that
// is offered here.
template <class T>
void SetIfPresent(const Host::CodeClass& config, std::string_view name, const T& value) {
  if (T* field = config.FindStaticField<T>(name)) *field = value;
}

void RegisterLoadScenes(const Host::CodeClass& originClass, const Host::SceneObject& origin, bool jumpLogin) {
  const ValueList scenes = jumpLogin ? ValueList{kLoginScene, kGameScene} : ValueList{kLoginScene};
  // The parentheses make a list of one element, which is itself the list of scenes. The scenes
  // thus travel as a single argument and not as one argument each.
  originClass.CallOn(origin, "RegisterLoadScenes", ValueList(1, Tessaroc::Value(scenes)));
}

// The progress travels as a float. Value never converts, so a listener that asks for a double does
// not get it.
void ReportLoginProgress(float progress) {
  AOTEventManager::BroadCast(AOTEventType::Loading_Scene_Progress, ValueList{kLoginScene, progress});
}

/// A content address that stays one on the backup host, so that a roll cannot leave a device, at every start from then
/// on, with an address of no content.
std::string ReadAddressableUrl(const Tessaroc::DataNode& node) {
  std::string url = Host::AddressForms::ReadWebAddress(node);
  // The moved address serves the check alone; the result is the address as it was read.
  const std::string moved = CdnSelector::OnBackupHost(url);
  if (const std::optional<std::string> fault = Host::AddressForms::FaultOfContentAddress(moved)) {
    node.Fail(
        Tessaroc::Format("on the backup host {0} of settings.json's cdn.backup, it becomes \"{1}\", which is no "
                         "http:// or https:// address of content: {2}",
                         Host::Package::Settings().backupCdn, Host::AddressForms::Shown(moved), *fault));
  }
  return url;
}

}  // namespace

ServerTable Boot::_tempServerURL() {
  ServerTable table;
  Tessaroc::ForEachEnumerator<ServerName>([&](const char* name, ServerName) {
    const std::string* endpoint = Host::Package::Settings().servers.Find(name);
    // A server without an endpoint still gets its row, because OnChangeSerURL uses the
    // enumerator's value as the index of a row.
    table.push_back({name, endpoint ? *endpoint : ""});
  });
  return table;
}

void Boot::RefuseUnknownServers() {
  std::vector<std::string> names;
  Tessaroc::ForEachEnumerator<ServerName>([&](const char* name, ServerName) { names.emplace_back(name); });
  Host::Package::RefuseOtherServers(names);
}

void Boot::OnChangeSerURL() {
  // Copies the row, since the table is a temporary that ends with this statement. dev3 is 0 and
  // us_pre is 3, so us_pre takes the fourth row.
  const std::vector<std::string> row = _tempServerURL().at(static_cast<size_t>(_selectServerName));
  _xowner = row[0];
  _serversURL = row[1];
}

void Boot::Describe(Host::Fields& fields) {
  fields("_guide", _guide)("_channel", _channel)("_version", _version)("_locale", _locale);
  fields.ReadBy<&ReadAddressableUrl>("_addressableURL", _addressableURL).Required();
  fields.ReadBy<&Host::AddressForms::ReadEndpoint>("_serversURL", _serversURL)("_xowner", _xowner);
  fields("_jumpLogin", _jumpLogin)("_usingGate", _usingGate)("_injectEnv", _injectEnv);
  fields("_selectServerName", _selectServerName);
}

void Boot::OnCreate() {
  // Goes first, so that the processor is in place for the steps below.
  m_errorProcessor.Install();
  SDK::SDKController::AppChannel() = _channel;
  Log("[module] start Boot.Awake");
  CoRoutineExecutors::Initialize();
  // Keeps this object, and m_errorProcessor with it, when the login scene is loaded.
  Owner().KeepAcrossScenes();
  XSceneManager::CreateChangeMapCamera();
  Framework::Utils::SettingManager::Init(Host::Package::PersistentFolder() + "/newPrefs.dat");
  Log("[module] end Boot.Awake");
}

void Boot::OnFirstFrame() {
  Log("[module] start Boot.Start");
  SDK::SDKController::Instance()->UserSet_AppVersion();
  CacheEraser::TryErase(_version);
  Log("[module] start Boot.InitializeAsync");
  HotHelper::SetContentTimeout(15);
  // Creates UIManager and HotManager, whose instances are used from here on.
  CreateAOTMonoSingleton();

  Log("[module] start Boot.HotManager UI");
  m_updatePanel = UIManager::Instance()->Owner().Find("__Canvas/LayerNormal/UIHotUpdate");
  m_updatePanel->SetActive(true);

  // The new address is worked out before the exchange, so it is the configured one that gets
  // validated. The field then holds the validated address, and `configured` keeps the former one
  // for the log.
  const std::string configured = std::exchange(_addressableURL, CdnSelector::ValidateAddressableURL(_addressableURL));
  Log("[module] start Boot.HotManager " + _addressableURL + " old " + configured);
  HotManager& manager = *HotManager::Instance();
  // Listener and address must both be set before StartUpdate, or an update that ends at once would
  // not reach FinishUpdate.
  manager._finishUpdate.Add({this, &Boot::FinishUpdate});
  manager.SetAddressableURL(_channel, _version, _addressableURL, _injectEnv);
  Log("[module] Boot.LocalizationManager");
  manager.StartUpdate();
  Log("[module] end Boot.Start");
}

void Boot::CreateAOTMonoSingleton() {
  Framework::Locale::LocalizationManager::Init();
  UIManager::Create();
  HotManager::Create();
}

void Boot::FinishUpdate() {
  Log("[module] Boot.FinishUpdate");
  HotManager& manager = *HotManager::Instance();
  // A later run may raise the event again, and a second call would start HandOver once more. The
  // delegate is matched by equality, so one built anew from the same object and method removes the
  // one that OnFirstFrame added.
  manager._finishUpdate.Remove({this, &Boot::FinishUpdate});
  HotContext::_firstHotFinish() = true;
  // The code that this run fetched is loaded now; a later run that fetches none must not ask for a restart.
  manager._content._updateDll = false;
  StartRoutine(HandOver());
}

Routine Boot::HandOver() {
  co_await WarmUpShader();
  // EnterGame starts from the callback, because it looks up classes in the modules that ToLoadDLL
  // loads.
  co_await ToLoadDLL([this] { StartRoutine(EnterGame()); });
}

Routine Boot::EnterGame() {
  // LoadingLogic runs on these same executors, so this must stay ahead of the call that starts it.
  CoRoutineExecutors::StopAll();
  // The configuration is written before GameOrigin exists, so that its code finds the settings in
  // place from the start.
  const bool jumpLogin = ConfigureGame();

  Log("[module] EnterGame start load GameOrigin");
  const Host::CodeClass& originClass = GameClass("Game.GameOrigin");
  // Kept in a variable, not awaited as a temporary, because its KOperation gives the error text
  // when no object comes back.
  auto instantiating = AssetManager::InstantiateAwait("GameOrigin.pretil");
  const Ref<Host::SceneObject> origin = co_await instantiating;
  if (!origin) throw Tessaroc::IoError("cannot load GameOrigin.pretil: " + instantiating.KOperation.Error());
  Log("[module] EnterGame start registerLoadScenesMethod");
  RegisterLoadScenes(originClass, *origin, jumpLogin);

  Log("[module] EnterGame start UILoadingCtrl");
  UIManager::Instance()->ShowView<UILoadingCtrl>(false);
  // LoadingLogic is static and gets its own reference to the panel, so it uses nothing of this
  // object.
  CoRoutineExecutors::Run(LoadingLogic(m_updatePanel));
}

bool Boot::ConfigureGame() const {
  Log("[module] EnterGame start set boot config");
  const Host::CodeClass& config = GameClass("Game.Origin.BootConfig");
  SetIfPresent(config, "_channel", _channel);
  SetIfPresent(config, "_guide", _guide);
  // The module's field is `_serverURL`, without the "s" of the member here. A name that does not
  // match is skipped in silence, so keep both spellings.
  SetIfPresent(config, "_serverURL", _serversURL);
  SetIfPresent(config, "_xowner", _xowner);
  SetIfPresent(config, "_jumpLogin", _jumpLogin);
  SetIfPresent(config, "_usingGate", _usingGate);
  SetIfPresent(config, "_injectEnv", _injectEnv);
  SetIfPresent(config, "_tempServerURL", _tempServerURL());
  Log("[module] EnterGame end set boot config " + config.Name());
  // Called once the fields are written, so that the answer can take them into account. Get throws
  // InvalidCastError if the answer is not exactly a bool.
  return config.Call("JumpLogin").Get<bool>();
}

Routine Boot::LoadingLogic(Ref<Host::SceneObject> updatePanel) {
  // The loading view must be on screen before the panel goes.
  for (int i = 0; i < 3; ++i) co_await Host::EndOfFrame();
  updatePanel->SetActive(false);
  AOTEventManager::BroadCast(AOTEventType::SDK_TraceEvent_GameInitLoad, Tessaroc::Value("start"));
  // The completion callback reports 1, so listeners are told of a full load whatever the last
  // progress report was.
  XSceneManager::Create()->LoadScene(
      kLoginScene, [](Ref<Host::Scene>) { ReportLoginProgress(1); }, &ReportLoginProgress, false);
  Log("[module] EnterGame fini");
}

}  // namespace Boot
