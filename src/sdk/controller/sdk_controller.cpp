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

struct Distribution {
  std::string channel;
};

QevLanguage ToQevLanguage(CustomSystemLanguage language) {
  using enum CustomSystemLanguage;
  constexpr std::pair<CustomSystemLanguage, QevLanguage> kLanguages[] = {
      {Arabic, QevLanguage::Arabic},
      {Chinese, QevLanguage::SimplifiedChinese},
      {French, QevLanguage::French},
      {German, QevLanguage::German},
      {Indonesian, QevLanguage::Indonesian},
      {Italian, QevLanguage::Italian},
      {Japanese, QevLanguage::Japanese},
      {Korean, QevLanguage::Korean},
      {Polish, QevLanguage::Polish},
      {Portuguese, QevLanguage::Portuguese},
      {Russian, QevLanguage::Russian},
      {Spanish, QevLanguage::Spanish},
      {Thai, QevLanguage::Thai},
      {Turkish, QevLanguage::Turkish},
      {SimplifiedChinese, QevLanguage::SimplifiedChinese},
      {ChineseTraditional, QevLanguage::TraditionalChinese},
  };
  for (const auto& [ours, theirs] : kLanguages) {
    if (ours == language) return theirs;
  }
  return QevLanguage::English;
}

}  // namespace

std::string& SDKController::AppChannel() { return Global<Distribution>().channel; }

void SDKController::Describe(Host::Fields& fields) {
  fields("sdkInstallOnStart", sdkInstallOnStart)("failedAutoTry", failedAutoTry)("MAXATTOTRYCOUNT", MAXATTOTRYCOUNT);
}

void SDKController::OnCreate() {
  MonoSingleton::OnCreate();
  Log("[module] start SDKController.Awake");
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
  if (!m_reinstallTimer || !MayRepeatInstall()) return;
  *m_reinstallTimer += Host::FrameTime::Delta();
  if (*m_reinstallTimer < kRepeatSeconds) return;
  m_reinstallTimer.reset();
  ++m_haveTryCount;
  if (!IsSdkInstalled()) QevSdk::Instance().Install();
}

void SDKController::OnDestroy() {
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
  if (installed) return;
  Log("[qz] Sdk is not install !!!");
  Log("[qz] Sdk will be installed !!!");
  Device().SetUtilDelegate(this);
  QevRemoveAccount::Instance().SetRemoveAccountDelegate(this);
  QevSdk::Instance().SetDelegate(this).Install();
  Log("[qz] Sdk install end !!!");
}

bool SDKController::IsSdkInstalled() { return QevSdk::Instance().IsSdkInstalled(); }

void SDKController::OnSdkInstallSuccess(const std::string& config) {
  Log("[qz] SDK successfully installed, message: {0}.", config);
  m_reinstallTimer.reset();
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
  if (MayRepeatInstall()) m_reinstallTimer = 0;
}

void SDKController::SetSDKEnvironment(bool value) { Internal::QevSettings::SetEnvironment(value); }
bool SDKController::GetEnvironmentState() { return Internal::QevSettings::Environment(); }

void SDKController::LoadGameLanguage() {
  const std::string locale = ::Framework::Utils::SettingManager::GetString("locale", true);
  SetGameLanguage(::Framework::Locale::LocalizationManager::GetSystemLanguageByLocale(locale));
}

void SDKController::SetGameLanguage(CustomSystemLanguage systemLanguage) {
  const QevLanguage language = ToQevLanguage(systemLanguage);
  Log("[qz] SetGameLanguage qevLanguage systemLanguage = {0}, qevLanguage = {1}", systemLanguage, language);
  Guarded("[qz] SetGameLanguage Failed", [&] { QevSdk::Instance().setGameLanguage(language); });
}

}  // namespace SDK
