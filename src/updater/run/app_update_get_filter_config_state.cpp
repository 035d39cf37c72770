/*
 * Loads the remote filter manifest and then the built-in one, and returns to the state that was
 * active before. The remote filter comes from the local copy if its hash matches, otherwise from
 * the file servers; without an entry for it, only the built-in filter is loaded. Step starts each
 * stage once, and the callbacks or the stage itself set the next one.
 */
#include "updater/run/app_update_get_filter_config_state.h"

#include "base/file.h"
#include "resources/app_updater_config.h"
#include "resources/assets_file_system.h"
#include "resources/pending_saves.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

void AppUpdateGetFilterConfigState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  m_step = LogicState::StartRequestFilterResManifest;
}

void AppUpdateGetFilterConfigState::Exit(AppUpdaterFsmOwner& owner) {
  BaseAppUpdaterFunctionalState::Exit(owner);
  Recycle();
}

void AppUpdateGetFilterConfigState::Recycle() { Context().IsRecycleCurRemoteManifest = true; }

void AppUpdateGetFilterConfigState::Step() {
  // The step is copied before it runs, so a local filter that is taken at once does not also start
  // the built-in load in the same call; that waits for the next Step.
  const LogicState step = std::exchange(m_step, LogicState::Waiting);
  if (step == LogicState::StartRequestFilterResManifest) StartRequestFilterResManifest();
  if (step == LogicState::RequestFilterResManifestCompleted) GetBuildInFilterVerisonListInfo();
}

void AppUpdateGetFilterConfigState::StartRequestFilterResManifest() {
  const FileDescPtr entry = Context().FilterResInfo;
  if (!entry) {
    // Clears what an earlier run may have left, so that its remote filter is not applied to a
    // round that has none.
    FilterVersionManifestParser::RemotePartialFilterManifest().reset();
    return GetBuildInFilterVerisonListInfo();
  }
  const std::string path = ResourcePaths::GetUpdateFileLocalPath(*entry);
  const std::optional<std::string> md5 = Md5OfFile(path);
  // An absent file has no hash and so compares unequal; both it and a damaged file lead to the
  // download below.
  if (md5 == entry->H) return TakeRemoteFilter(ReadFile(path));
  Log().Info(md5 ? "The localFilterResManifest manifest is md5 not match , request FilterResManifest!"
                 : "The localFilterResManifest manifest is not exist , request FilterResManifest!");
  RequestFilterResManifest(*entry, path);
}

void AppUpdateGetFilterConfigState::RequestFilterResManifest(const FileDesc& entry, const std::string& path) {
  const auto urlOn = [name = entry.GetRNUTF8()](FileServerType server) {
    const AppUpdaterConfig& config = AppUpdaterConfigManager::AppUpdaterConfig();
    return (server == FileServerType::CDN ? config.cdnUrl : config.ossUrl) + "/" + name;
  };
  const auto keep = [this, path](const Bytes& bytes) {
    // The folder must exist before the save. The filter is then parsed from the bytes in memory,
    // so this does not wait for the disk.
    MakeFolders(FolderOf(path));
    PendingSaves::Save(path, bytes);  // Off the main thread; the run steps on once it is on the disk.
    TakeRemoteFilter(bytes);
  };
  Fetch({.kind = "filter resource", .urlOn = urlOn, .failure = RequestFilterResManifestFailure, .then = keep});
}

void AppUpdateGetFilterConfigState::TakeRemoteFilter(const Bytes& bytes) {
  // Serves the local copy and the download alike, so a local copy that cannot be parsed is also
  // reported as a request failure.
  Owner().Guarded(
      [&] { FilterVersionManifestParser::InitFilterVersionManifest(bytes, FilterManifestType::RemotePartialFilter); },
      RequestFilterResManifestFailure);
  m_step = LogicState::RequestFilterResManifestCompleted;
}

void AppUpdateGetFilterConfigState::GetBuildInFilterVerisonListInfo() {
  const std::string name = AssetsFileSystem::MorvaFilterResManifest();
  Log().DebugFormat("Start load built FilterResManifest file , path : {0}", Context().GetStreamingAssetsPath(name));
  LoadBuiltInFilter(name, FilterManifestType::PackagePartialFilter, [this] {
    // Reverting comes first, so that the round's state is the current one again when the message
    // goes out. The revert also runs Exit, which sets the recycle flag.
    Owner().FSM().RevertToPreviousState();
    Owner().Send(Message::FilterResManifestRequestCompleted);
  });
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
