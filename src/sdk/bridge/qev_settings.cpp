/*
 * Loads the settings asset once, on first use, and serves every accessor from that one object. The
 * environment flag also lives in a separate atomic, because other threads may read it while the
 * settings themselves stay on the main thread. Loading and SetEnvironment() both write the two
 * together.
 */
#include "sdk/bridge/qev_settings.h"

#include <atomic>

#include "base/text.h"
#include "host/scene/built_in_resources.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "host/system/main_thread.h"

namespace Tessaroc::Internal {

namespace {

struct Switch {
  std::atomic<bool> environment = false;
};

}  // namespace

struct QevSettings::Loaded {
  // Writes the switch directly: SetEnvironment() would call Instance() while this object is still
  // being constructed. With nothing stored, the switch gets false.
  Loaded() {
    Host::RegisterDataAssets<QevSettings>();
    Host::Console::Guard([&] { stored = Host::BuiltInResources::Load<QevSettings>("QevSettings"); });
    Global<Switch>().environment = stored && stored->m_environment;
  }

  Host::Ref<QevSettings> stored;
  QevSettings placeholders;
};

QevSettings& QevSettings::Instance() {
  Loaded& loaded = Global<Loaded>();
  return loaded.stored ? *loaded.stored : loaded.placeholders;
}

std::string QevSettings::BuildPath() { return ReplaceAll(Instance().buildPath, " ", ""); }

bool QevSettings::Environment() {
  // On the main thread this forces the load, so the switch holds the stored value. Other threads
  // only read the atomic, which is false until that load has happened.
  if (Host::MainThread::IsCurrent()) Instance();
  return Global<Switch>().environment;
}

// The right side runs first, so a first load triggered by Instance() fills the switch before the
// new value replaces it.
void QevSettings::SetEnvironment(bool value) { Global<Switch>().environment = Instance().m_environment = value; }

void QevSettings::Describe(Host::Fields& fields) {
  // The only name here that differs from its member.
  fields("environment", m_environment);
  fields("gameId", gameId);
  fields("gameKey", gameKey);
  fields("domain", domain);
  fields("trackingAuthorizedEventToken", trackingAuthorizedEventToken);
  fields("firebaseEnabled", firebaseEnabled);
  fields("chinaEnable", chinaEnable);
  fields("buglyID", buglyID);
  fields("userName", userName);
  fields("password", password);
  fields("androidLauncherActivity", androidLauncherActivity);
  fields("accountEnabled", accountEnabled);
  fields("disable_b2b_ad_unit_ids", disable_b2b_ad_unit_ids);
  fields("kesh_sdk_helpshift_screen_orientation", kesh_sdk_helpshift_screen_orientation);
  fields("androidSplashIsShowEnabled", androidSplashIsShowEnabled);
  fields("lottieSplashIsShowEnabled", lottieSplashIsShowEnabled);
  fields("iosAppController", iosAppController);
  fields("swiftVersion", swiftVersion);
  fields("idfaDesc", idfaDesc);
  fields("iosLocationDesc", iosLocationDesc);
  fields("iosCertificateEnabled", iosCertificateEnabled);
  fields("iosProvision", iosProvision);
  fields("iosNotificationServiceProvision", iosNotificationServiceProvision);
  fields("iosProvisionUUID", iosProvisionUUID);
  fields("iosTeamID", iosTeamID);
  fields("universalLink", universalLink);
  fields("buildPath", buildPath);
  fields("adjustUniversalLink", adjustUniversalLink);
  fields("gitlabPodToken", gitlabPodToken);
}

}  // namespace Tessaroc::Internal
