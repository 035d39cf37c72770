/*
 * Runs the installation of the platform SDK and what must follow it. OnFirstFrame or a call to
 * SDKInstall starts it; the platform answers with OnSdkInstallSuccess, which attaches the
 * remaining delegates, sets the language and raises an event, or with OnSdkInstallError, which may
 * arm a repeat. OnUpdate waits out the delay and installs again, sharing isInstallFailed,
 * reinstallTimmer and haveTryCount with that exchange. OnCreate and OnDestroy subscribe and
 * unsubscribe the trace handlers.
 */
#include "sdk/controller/sdk_controller.h"

#include "core/prefs/setting_manager.h"
#include "host/scene/fields.h"
#include "host/system/frame_time.h"
#include "sdk/bridge/qev_settings.h"
#include "sdk/controller/reporting.h"

namespace SDK {

using namespace Tessaroc;
using ::Framework::Locale::CustomSystemLanguage;
using ::Framework::Utils::AOTEventManager;

namespace {

constexpr float kRepeatSeconds = 2;

// Wraps the string so that Global is asked for a type of its own, not for a plain std::string.
struct Distribution {
  std::string channel;
};

}  // namespace

// Every other language gives English.
const std::pair<CustomSystemLanguage, QevLanguage> SDKController::sLanguage2QevLanguage[18] = {
    {CustomSystemLanguage::Arabic, QevLanguage::Arabic},
    {CustomSystemLanguage::Chinese, QevLanguage::SimplifiedChinese},
    {CustomSystemLanguage::English, QevLanguage::English},
    {CustomSystemLanguage::French, QevLanguage::French},
    {CustomSystemLanguage::German, QevLanguage::German},
    {CustomSystemLanguage::Indonesian, QevLanguage::Indonesian},
    {CustomSystemLanguage::Italian, QevLanguage::Italian},
    {CustomSystemLanguage::Japanese, QevLanguage::Japanese},
    {CustomSystemLanguage::Korean, QevLanguage::Korean},
    {CustomSystemLanguage::Polish, QevLanguage::Polish},
    {CustomSystemLanguage::Portuguese, QevLanguage::Portuguese},
    {CustomSystemLanguage::Russian, QevLanguage::Russian},
    {CustomSystemLanguage::Spanish, QevLanguage::Spanish},
    {CustomSystemLanguage::Thai, QevLanguage::Thai},
    {CustomSystemLanguage::Turkish, QevLanguage::Turkish},
    {CustomSystemLanguage::Unknown, QevLanguage::English},
    {CustomSystemLanguage::SimplifiedChinese, QevLanguage::SimplifiedChinese},
    {CustomSystemLanguage::ChineseTraditional, QevLanguage::TraditionalChinese},
};

// Returns a reference, so assigning to the result changes what later callers read.
std::string& SDKController::AppChannel() { return Global<Distribution>().channel; }

void SDKController::Describe(Host::Fields& fields) {
  fields("sdkInstallOnStart", sdkInstallOnStart)("failedAutoTry", failedAutoTry)("MAXATTOTRYCOUNT", MAXATTOTRYCOUNT);
}

void SDKController::OnCreate() {
  MonoSingleton::OnCreate();
  Log("[module] start SDKController.Awake");
  // The listeners hold a plain `this`, which is why OnDestroy removes the same three.
  AOTEventManager::AddListener(Ids::SDK_TraceEvent_CheckHotUpdate,
                               {this, &SDKController::HandleTraceEvent_CheckHotUpdate});
  AOTEventManager::AddListener(Ids::SDK_TraceEvent_HotUpdating, {this, &SDKController::HandleTraceEvent_HotUpdating});
  AOTEventManager::AddListener(Ids::SDK_TraceEvent_GameInitLoad, {this, &SDKController::HandleTraceEvent_GameInitLoad});
  Log("[module] end SDKController.Awake");
}

void SDKController::OnFirstFrame() {
  Log("[module] start SDKController.Start sdkInstallOnStart = {0}", sdkInstallOnStart);
  if (sdkInstallOnStart) SDKInstall();
  Log("[module] end SDKController.Start");
}

void SDKController::OnUpdate() {
  if (!isInstallFailed || !MayRepeatInstall()) return;
  reinstallTimmer += Host::FrameTime::Delta();
  if (reinstallTimmer < kRepeatSeconds) return;
  // The state is updated before Install, because an error reported from within that call sets
  // isInstallFailed again, and clearing it afterwards would lose the next repeat. Counting first
  // also lets MayRepeatInstall see this attempt. With a limit of 3, counts 0, 1 and 2 permit a
  // repeat and 3 does not, so there are up to four installs including the first.
  isInstallFailed = false;
  reinstallTimmer = 0;
  ++haveTryCount;
  // An install started elsewhere may have succeeded during the wait, and the attempt is counted
  // even then. Install is called directly because QevInstall has already set the delegates.
  if (!IsSdkInstalled()) QevSdk::Instance().Install();
}

void SDKController::OnDestroy() {
  // The object and method must be the ones given to AddListener; a listener left behind would keep
  // a pointer to a destroyed object.
  AOTEventManager::RemoveListener(Ids::SDK_TraceEvent_CheckHotUpdate,
                                  {this, &SDKController::HandleTraceEvent_CheckHotUpdate});
  AOTEventManager::RemoveListener(Ids::SDK_TraceEvent_HotUpdating,
                                  {this, &SDKController::HandleTraceEvent_HotUpdating});
  AOTEventManager::RemoveListener(Ids::SDK_TraceEvent_GameInitLoad,
                                  {this, &SDKController::HandleTraceEvent_GameInitLoad});
}

void SDKController::SDKInstall() {
  Log("[qz] SDKInstall Function");
  QevInstall();
}

void SDKController::QevInstall() {
  const bool installed = IsSdkInstalled();
  Log("[qz] QevInstall Function, IsSdkInstalled = {0}", installed);
  // Once the SDK is installed, a further call changes nothing and raises no event.
  if (installed) return;
  Log("[qz] Sdk is not install !!!");
  Log("[qz] Sdk will be installed !!!");
  // The delegates come before Install, so that a result reported during that call already has a
  // receiver.
  Device().SetUtilDelegate(this);
  QevRemoveAccount::Instance().SetRemoveAccountDelegate(this);
  QevSdk::Instance().SetDelegate(this).Install();
  Log("[qz] Sdk install end !!!");
}

bool SDKController::IsSdkInstalled() { return QevSdk::Instance().IsSdkInstalled(); }

void SDKController::OnSdkInstallSuccess(const std::string& config) {
  Log("[qz] SDK successfully installed, message: {0}.", config);
  reinstallTimmer = 0;
  isInstallFailed = false;
  // The delegates are in place before the event goes out, so a listener that starts a sign-in at
  // once gets its callbacks here.
  AfterSDKInstallSuc();
  Raise(Ids::SDK_Install_Success);
}

void SDKController::AfterSDKInstallSuc() {
  QevAccount::Instance().SetDelegate(this);
  QevHelpshift::Instance().SetDelegate(this);
  QevSurvey::Instance().SetDelegate(this);
  QevAdjust::Instance().SetDelegate(this);
  QevAdvertising::Instance().SetDelegate(this);
  LoadGameLanguage();
  QueryDeviceLevel(DEIVCE_API_PROJECT_NAME);
}

void SDKController::OnSdkInstallError(const QevFailure& error) {
  LogError("[qz] SDK failed to installed, error: {0}.", Code(error));
  if (!sdkInstallOnStart) {
    Raise(Ids::SDK_Install_Fail, error);
    Log("[qz] User OnSdkInstallError Have Sended.");
  }
  // After the last repeat has failed the flag stays false, and OnUpdate does nothing further.
  if (MayRepeatInstall()) {
    reinstallTimmer = 0;
    isInstallFailed = true;
  }
}

void SDKController::SetSDKEnvironment(bool value) { Internal::QevSettings::SetEnvironment(value); }
bool SDKController::GetEnvironmentState() { return Internal::QevSettings::Environment(); }

void SDKController::LoadGameLanguage() {
  const std::string locale = ::Framework::Utils::SettingManager::GetString("locale", true);
  SetGameLanguage(::Framework::Locale::LocalizationManager::GetSystemLanguageByLocale(locale));
}

void SDKController::SetGameLanguage(CustomSystemLanguage systemLanguage) {
  QevLanguage language = QevLanguage::English;
  // The scan runs to the end of the table, so if a language had two rows the later one would win.
  for (const auto& [ours, theirs] : sLanguage2QevLanguage) {
    if (ours == systemLanguage) language = theirs;
  }
  Log("[qz] SetGameLanguage qevLanguage systemLanguage = {0}, qevLanguage = {1}", systemLanguage, language);
  Guarded("[qz] SetGameLanguage Failed", [&] { QevSdk::Instance().setGameLanguage(language); });
}

}  // namespace SDK
