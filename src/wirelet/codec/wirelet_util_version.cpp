#include "base/text.h"
#include "core/messenger/messenger.h"
#include "resources/version.h"
#include "updater/app_updater_manager.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {

using namespace Tessaroc::AppUpdaterLib::Runtime;

void WireletUtil::CheckMetadataVersion(const TextMap& metadata, Tessaroc::ILogger* logger) const {
  const std::string* announced = metadata.Find(VmsMetaKey::ResVersion);
  if (!announced) return;
  Tessaroc::ILogger& log = Tessaroc::OrSilent(logger);
  const std::optional<int32_t> serverPatch = Tessaroc::ParseNumber<int32_t>(*announced);
  if (!serverPatch) return log.WarnFormat("the server's patch is no number: {0}", *announced);

  const auto& appInfo = AppUpdaterManager::AppUpdaterGetAppInfoManifest();
  if (!appInfo) throw Tessaroc::NullReferenceError("the updater has not read the app info yet");
  const int localPatch = Version(appInfo->version).PatchNum();
  if (localPatch > *serverPatch) {
    log.WarnFormat("local patch is higher than server. local version:{0}, server patch:{1}", appInfo->version,
                   *announced);
  }
  if (localPatch >= *serverPatch) return;

  const auto text = [&](std::string_view key) { return ValueOrEmpty(metadata, key); };
  const VmsMetaVersionInfo info{.Channel = text(VmsMetaKey::Channel),
                                .ResVersion = *announced,
                                .ResMD5 = text(VmsMetaKey::ResMd5),
                                .ResExt = text(VmsMetaKey::ResExt),
                                .ResRemoteAddr = text(VmsMetaKey::ResRemoteAddr),
                                .ResCdnAddr = text(VmsMetaKey::ResCdnAddr),
                                .DataVersion = text(VmsMetaKey::DataVersion),
                                .DataExt = text(VmsMetaKey::DataExt),
                                .DataRemoteAddr = text(VmsMetaKey::DataRemoteAddr),
                                .DataCdnAddr = text(VmsMetaKey::DataCdnAddr)};
  Tessaroc::Core::MessengerSystem::Messenger::Broadcast<VmsMetaVersionInfo>(ResVersionEventDef::VMSMetaVersionUpdate,
                                                                            info);
}

}  // namespace WireletHelper
