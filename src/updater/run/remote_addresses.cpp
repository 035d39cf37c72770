/*
 * Builds the addresses of the remote configuration files from the configured server, root, names
 * and an optional id. The three public getters differ only in the file part that they pass to
 * AddressOf, which asks GetRemoteRootUrlFromConfig for the root and adds the current minute.
 */
#include "updater/run/remote_addresses.h"

#include "base/format.h"
#include "base/text.h"
#include "resources/app_updater_config.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

const AppUpdaterConfig& Config() { return AppUpdaterConfigManager::AppUpdaterConfig(); }

// The id follows the extension, and an empty one drops its underscore too. At 125 seconds the
// minute is 2, so file "a.json" with id "7" ends in "a.json_7?v=2&t=2".
std::string AddressOf(std::string_view file, std::string_view id, FileServerType server) {
  const int64_t minute = Utilities::TimeUtility::GetCurrentTimeSeconds() / 60;
  return Format("{0}/{1}{2}{3}?v={4}&t={4}", RemoteAddresses::GetRemoteRootUrlFromConfig(server), file,
                id.empty() ? "" : "_", id, minute);
}

}  // namespace

std::string RemoteAddresses::GetRemoteRootUrlFromConfig(FileServerType fileServerType) {
  const std::string& server = fileServerType == FileServerType::CDN ? Config().cdnUrl : Config().ossUrl;
  // A blank remote root adds no segment to the address.
  return Trim(Config().remoteRoot).empty() ? server : server + "/" + Config().remoteRoot;
}

std::string RemoteAddresses::GetWendrilUrl(std::string_view wendrilId, FileServerType fileServerType) {
  return AddressOf(Config().channel + "-wendril.json", wendrilId, fileServerType);
}

std::string RemoteAddresses::GetVmsWendrilUrl(std::string_view wendrilId, FileServerType fileServerType) {
  return AddressOf(Format("{0}/{1}-wendril.json", Config().entryFileSubDir, Config().channel), wendrilId,
                   fileServerType);
}

std::string RemoteAddresses::GetGateEntryUrl(std::string_view entryId, FileServerType fileServerType) {
  return AddressOf(Format("{0}/{1}-gate_entry.json", Config().entryFileSubDir, Config().gate_entry_key), entryId,
                   fileServerType);
}

int64_t Utilities::TimeUtility::GetCurrentTimeSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Host::Clock::Local() - EpochTime).count();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
