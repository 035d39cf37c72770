/*
 * Runs the SDK's core on top of the platform wrapper: it checks arguments, keeps the delegate and
 * the version text, tells the other modules about changes, and then forwards to Java. A delegate
 * has to be set before Install, which otherwise stops with an error line. Announcements to other
 * modules go through the shared QevSdkUtils::actions as small JSON texts.
 */
#include "sdk/core/qev_sdk.h"

#include "base/file.h"
#include "base/json.h"
#include "host/scene/built_in_resources.h"
#include "host/scene/scene_object.h"
#include "host/system/package.h"
#include "sdk/bridge/qev_settings.h"
#include "sdk/bridge/storage_utils.h"
#include "sdk/core/request_util.h"

namespace Tessaroc {

namespace {

// Listeners get an object with one member: for the install case, {"qevid_acion": "qevid_install"}.
// It says what happened and carries no further data.
void Broadcast(const char* action) { QevSdkUtils::Instance().actions(ToJson(ValueMap{{"qevid_acion", action}})); }

}  // namespace

QevSdk::QevSdk() {
  const auto object = Host::SceneObject::Create("QevSDKGO");
  // Without this the object would go with its scene, and with it both the request component and
  // the pump that delivers queued callbacks.
  object->KeepAcrossScenes();
  object->AddComponent<Internal::QevRequestUtil>();
  QevSdkMB = object->AddComponent<QevSdkMono>();
}

QevSdk& QevSdk::SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
  return AdoptDelegate(sdkDelegate, "`sdkDelegate` must not be null.", [&] {
    m_delegate = sdkDelegate;
    // Other modules hear of the installation before the Java side gets the delegate.
    Broadcast("qevid_install");
    Wrapper().SetDelegate(sdkDelegate);
  });
}

void QevSdk::Install() {
  if (!m_delegate) return SdkLog::Error(" Delegate not set, please call QevSdk.SetDelegate() first.");
  SdkLog::Debug("Environment: {0}", Internal::QevSettings::Environment());
  Wrapper().Install();
}

void QevSdk::SetDebug(bool debugable) {
  QevSdkUtils::setDebugEnable(debugable);
  Wrapper().SetDebug(debugable);
}

void QevSdk::setGameLanguage(QevLanguage language) {
  // Saved before the broadcast, so a listener that calls GetMorvaLanguage in response already
  // reads the new code.
  Internal::QevStorageUtils::Save(Internal::QevStorageUtils::kLanguage, QevSdkUtils::GetLanguageCode(language));
  Broadcast("qevsdk_language_modify");
  Wrapper().SetGameLanguage(language);
}

std::string QevSdk::GetSdkVersion() {
  // Empty marks a version not read yet. Each signed request asks for it, so the resource is parsed
  // once and then kept; a failed read leaves the field empty, and the next call tries again.
  if (m_sdkVersion.empty()) {
    const auto resource = Host::BuiltInResources::Load<Host::FileAsset>("KeshSDK_VERSION");
    if (!resource) throw FileNotFoundError("the built-in resource KeshSDK_VERSION is missing");
    m_sdkVersion = Message(resource->Text()).Text("sdk_version");
  }
  return m_sdkVersion;
}

std::optional<ValueMap> QevSdk::readLocalConfig() const {
  const std::string path = Host::Package::BuiltInFolder() + "//keshCommon.json";
  if (!FileExists(path)) {
    SdkLog::Error("sdk config (keshCommon.json) is not exist");
    return std::nullopt;
  }
  const std::string text = ReadTextFile(path);
  SdkLog::Debug("ReadConfig file_path : {0}", path);
  SdkLog::Debug("configString:{0}", text);
  const Message config(text);
  SdkLog::Debug("jsonObjects:{0}", config["platform"]);
  return config.Members();
}

// The channels are bits to be combined: FACEBOOK | BI is 1 + 4, so 5 is handed on unchanged.
void QevSdk::TraceData(const std::string& eventName, const std::string& paramJson, int switchDataChannel) {
  if (eventName.empty()) return SdkLog::Error("TraceData eventName is null");
  Wrapper().traceData(eventName, paramJson, switchDataChannel);
}

void QevSdk::LogUserLogin(const std::string& uid) {
  if (uid.empty()) return SdkLog::Error("LogUserLogin uid is null");
  Wrapper().LogUserLogin(uid);
}

void QevSdk::LogNewUser(const std::string& uid) {
  if (uid.empty()) return SdkLog::Error("LogNewUser uid is null");
  Wrapper().LogNewUser(uid);
}

}  // namespace Tessaroc
