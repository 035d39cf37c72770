/*
 * Settles which app version is installed, fetches the remote configuration, brings the local
 * resource manifests in line with the package, and asks the version server what to do next. Step
 * drives these stages; most of the steps named as being in progress wait for a callback to set the
 * next. If the server names another configuration id, that configuration is fetched and the
 * manifest check and the version request run again. Otherwise the run goes on to
 * AppVersionCheckState. m_isBigPackVersion links the stages: it marks a newer package whose
 * manifests must be merged into the stored ones.
 */
#include "updater/run/app_update_get_wendril_config_state.h"

#include "base/file.h"
#include "resources/app_updater_config.h"
#include "resources/assets_file_system.h"
#include "resources/pending_saves.h"
#include "resources/version.h"
#include "updater/run/app_version_check_state.h"
#include "updater/run/package_upgrade.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Self = AppUpdateGetWendrilConfigState;

/// Throws unless all three parts are numbers.
void CheckVersionOf(const AppInfoManifest& info) {
  const Version version(info.version);
  // The comparison is made only for the exception it throws on a part that is no number; its
  // result is of no interest.
  version.CompareTo(version);
}

}  // namespace

void Self::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  // The downloader lives in the context and is created once, so a later visit finds it again. The
  // fields below belong to one visit and are reset each time.
  if (!Context().WendrilConfigDownloader) Context().WendrilConfigDownloader.emplace(owner.Request);
  m_step = LogicState::LoadAppVerisonInfo;
  m_checking = CheckingResManifestType::UnKnow;
  m_isBigPackVersion = false;
  m_replaced.clear();
}

void Self::Step() {
  const auto requester = Context().Requester;
  if (!requester) throw NullReferenceError("the updater has no requester");
  // The two updates can run callbacks that leave this state or fail the run. The token tells
  // whether this visit still lasts, and without the check the switch would act for a state that
  // has been left.
  const LifeToken visit = Visit();
  Context().WendrilConfigDownloader->Update();
  requester->Update();
  if (!visit || HasFailed()) return;

  switch (m_step) {
    case LogicState::LoadAppVerisonInfo:
      return LoadAppVersion();
    case LogicState::ReqWendrilConfig:
      return StartReqWendrilConfig("");
    case LogicState::ReqWendrilConfigFromOss:
      return StartReqWendrilConfigFromOss();
    case LogicState::CheckLocalResManifest:
      return StartCheckResourceManifest();
    // Unlike the other steps in progress, this one is polled: it checks on each Step whether the
    // manifests are done and the saves are on the disk.
    case LogicState::CheckLocalResManifesting:
      return StartCheckingResourceManifest();
    case LogicState::ReqHttpServer:
      return RequestHttpServer();
    case LogicState::ReqWendrilConfigAgain:
      return StartReqWendrilConfig(Context().GetVersionResponseInfo->wendrilId);
    case LogicState::GetWendrilCompleted:
      return Owner().ChangeState<AppVersionCheckState>();
    default:
      return;
  }
}

void Self::LoadAppVersion() {
  m_step = LogicState::LoadingAppVerisonInfo;
  Log().DebugFormat("Start load built appinfo file , path : {0}",
                    Context().GetStreamingAssetsPath(AssetsFileSystem::AppInfoFileName));
  LoadBuiltIn(AssetsFileSystem::AppInfoFileName, {this, &Self::LocalBuiltInAppInfoCallback});
}

void Self::LocalBuiltInAppInfoCallback(const Answer& bytes) {
  if (!bytes) {
    Log().Error("Load built app info file failure , file name is \"app_info.x\" !");
    return Fail(LoadBuiltinAppInfoFailure);
  }
  AppInfoManifest builtIn;
  try {
    CheckVersionOf(builtIn = AppVersionManager::ParseAppInfo(*bytes));
  } catch (const Error& error) {
    Log().ErrorFormat("Parse built app info failure , error stackTrace : {0}", error);
    return Fail(ParseBuiltinAppInfoFailure);
  }
  std::optional<AppInfoManifest> local;
  try {
    // A missing local record is no error and leaves `local` empty, while one that cannot be parsed
    // or has a malformed version fails the run.
    if ((local = AppVersionManager::LoadLocalAppInfo())) CheckVersionOf(*local);
  } catch (const Error& error) {
    Log().ErrorFormat("Parse local app info failure , error stackTrace : {0}", error);
    return Fail(ParseLocalAppInfoFailure);
  }
  // Set before the choice, which may still fail. Step looks at HasFailed before it looks at
  // m_step, so a failed choice does not lead to the request.
  m_step = LogicState::ReqWendrilConfig;
  if (local) return ChooseAppInfo(builtIn, *local);
  Log().Info("Local appinfo file is not exist , make built appinfo file as current!");
  AppVersionManager::MakeCurrentAppInfo(builtIn);
}

void Self::ChooseAppInfo(const AppInfoManifest& builtIn, const AppInfoManifest& local) {
  using enum Version::VersionCompareResult;
  Log().DebugFormat("Local veriosn : {0} , builtin verison : {1}", local.version, builtIn.version);
  const auto package = Version(builtIn.version).CompareTo(Version(local.version));
  // The built-in version is measured against the local one. With 1.2.5 stored, a package of 1.1.9
  // is refused, 1.2.3 is behind by its patch only and keeps the stored record, and 1.3.0 takes
  // over below.
  if (package < LowerForPatch) return Fail(AppBuiltInVersionNumNotCompatibleToExternal);
  if (package <= Equal) {
    Log().Info("Make local appinfo as current!");
    return AppVersionManager::MakeCurrentAppInfo(local);
  }
  // With partial download the stored files stay and the manifests are merged later; otherwise the
  // storage is wiped. The wipe comes before the new record is made current, so after a failed wipe
  // the old record still stands and the next start tries again.
  m_isBigPackVersion = Hints().EnablePartialDownLoad;
  if (!m_isBigPackVersion && !Wipe()) return;
  Log().Info("Make built appinfo as current!");
  // The old record on the disk is the only sign that a merge is due.
  if (m_isBigPackVersion) return AppVersionManager::HoldAppInfo(builtIn);
  AppVersionManager::MakeCurrentAppInfo(builtIn);
}

bool Self::Wipe() {
  try {
    ClearExternalStorage(Owner().RetainedDataFolderNameList, Log());
    return true;
  } catch (const std::exception& error) {
    Log().FatalFormat("Error message : {0} \n StackTrace : {1}", error.what(), error);
    Fail(DeleteExternalStorageFilesFailure, error.what());
    return false;
  }
}

// An empty id asks for the general configuration, any other for that particular one. The step
// chosen here also decides how the shared callback reads the answer.
void Self::StartReqWendrilConfig(const std::string& id) {
  if (id.empty()) {
    Log().Info("Start request wendril config!");
    m_step = LogicState::RequestingWendrilConfig;
  } else {
    Log().WarnFormat("Start request wendril config that id is {0} !", id);
    m_step = LogicState::RequestingWendrilConfigAgain;
  }
  Context().WendrilConfigDownloader->StartGetWendrilConfigFromRemote(ConfigCallback(), id);
}

void Self::StartReqWendrilConfigFromOss() {
  Log().Info("Start request wendril config from oss.");
  m_step = LogicState::RequestingWendrilConfigFromOss;
  Context().WendrilConfigDownloader->StartGetWendrilConfigFromOss(ConfigCallback());
}

WendrilConfigDownloader::Callback Self::ConfigCallback() {
  return WhileHere<const std::optional<std::string>&>(
      [this](const auto& contents) { OnGetWendrilConfigFromRemoteCallback(contents); });
}

void Self::OnGetWendrilConfigFromRemoteCallback(const std::optional<std::string>& contents) {
  if (!contents) {
    Log().ErrorFormat("Download wendril config failure ! Current state : {0}", m_step);
    return Fail(DownloadWendrilFailure, Owner().Request.LastError());
  }
  // Remembered for two uses: TakeFirstConfig decides by it whether OSS is still worth a try, and
  // the version request passes it on.
  m_configServer = Context().WendrilConfigDownloader->CurRequestFileServerType();
  if (m_step == LogicState::RequestingWendrilConfig) Log().DebugFormat("Wendril content : \r\n {0}", *contents);
  if (m_step == LogicState::RequestingWendrilConfigFromOss) {
    Log().DebugFormat("Oss Wendril content : \r\n {0}", *contents);
  }
  // The game's callback may end this visit, so the token is taken before the call and the contents
  // are dropped if the state was left meanwhile.
  const LifeToken visit = Visit();
  Owner().OnGetWendrilContentCallback(*contents);
  if (!visit) return;
  if (m_step == LogicState::RequestingWendrilConfigAgain) return TakeRefetchedConfig(*contents);
  TakeFirstConfig(*contents);
}

void Self::TakeFirstConfig(const std::string& contents) {
  try {
    m_config = WendrilConfig::ReadFromJson(contents);
    // A malformed version bound throws here and is handled like unreadable JSON. If no server
    // fits, the configuration is still made current before the run fails.
    if (m_config.GetCurrentServerData()) {
      m_step = LogicState::CheckLocalResManifest;
    } else {
      AppVersionManager::MakeCurrentWendrilConfig(m_config);
      Fail(WendrilConfigServersIsUnReachable);
    }
  } catch (const Error& error) {
    if (m_step == LogicState::RequestingWendrilConfigFromOss) {
      Log().ErrorFormat("Parse wendril config that from oss failure! StackTrace : {0}", error);
    } else {
      Log().ErrorFormat("Parse wendril config that from remote file server failure! StackTrace : {0}", error);
      Log().DebugFormat("Type:{0}", m_configServer);
    }
    // A bad configuration from the other server gets a second chance from OSS. One that already
    // came from OSS has no further source, which keeps this from going round in circles.
    if (m_configServer == FileServerType::OSS) return Fail(ParseWendrilConfigError);
    m_step = LogicState::ReqWendrilConfigFromOss;
  }
}

void Self::TakeRefetchedConfig(const std::string& contents) {
  const auto config = OrFail(ParseWendrilConfigError, [&] {
    std::optional parsed = WendrilConfig::ReadFromJson(contents);
    parsed->GetCurrentServerData();  // Throws for a bound that is no version.
    return parsed;
  });
  if (!config) return;
  const std::string& id = config->MetaData.wendrilId;
  Log().InfoFormat("Get target config success , wendrilId : {0}", id);
  // The answer must carry the id that the version server named. Taking another one would send the
  // wrong id with the next version request and lead back to this same fetch.
  if (const std::string& wanted = Context().GetVersionResponseInfo->wendrilId; id != wanted) {
    Log().ErrorFormat("Download wendril config is invalid ! remote id : {0}  ,  target id : {1}", id, wanted);
    return Fail(DownloadWendrilConfigInvalid);
  }
  // m_config is replaced as well, because the next version request sends its id and chooses the
  // server from it.
  AppVersionManager::MakeCurrentWendrilConfig(m_config = *config);
  m_step = LogicState::CheckLocalResManifest;
}

void Self::StartCheckResourceManifest() {
  m_step = LogicState::CheckLocalResManifesting;
  const bool exists = AppVersionManager::IsLocalResManifestExist(AssetsFileSystem::AppDataResManifestName);
  // An existing table manifest is touched only for a merge with a newer package. A missing one is
  // seeded only if the hints enable table updates, even when the package is newer.
  if (exists ? m_isBigPackVersion : Hints().EnableTableDataUpdate) {
    m_checking = CheckingResManifestType::DataRes;
    return Seed(UpdateResourceType::TableData, "Load builtin data_resource manifest completd !",
                [this] { StartCheckMorvaDataRes(); });
  }
  Log().Info("The data_res manifest is already exist , check mrova resource manifest!");
  StartCheckMorvaDataRes();
}

void Self::StartCheckMorvaDataRes() {
  m_checking = CheckingResManifestType::MorvaRes;
  const std::string name = AssetsFileSystem::MorvaResManifestName();
  // Here a newer package is enough by itself, whatever the hints say and whether or not a local
  // manifest exists. Otherwise the manifest is seeded only if updates are enabled and none is
  // there yet.
  if (m_isBigPackVersion || (Hints().EnableMorvaResUpdate && !AppVersionManager::IsLocalResManifestExist(name))) {
    Log().InfoFormat("The local manifest file that name is \"{0}\" is not exist, Start load builtin !", name);
    return Seed(UpdateResourceType::NormalResource, "Load builtin mrova resource manifest completd !",
                [this] { m_checking = CheckingResManifestType::Done; });
  }
  Log().InfoFormat("The local manifest file that name is \"{0}\" is exist!", name);
  m_checking = CheckingResManifestType::Done;
}

// Copies the built-in manifest to the persistent root as it is, or merges it into the one that is there.
void Self::Seed(UpdateResourceType type, std::string_view loaded, Action then) {
  const std::string name = ResourcePaths::GetResManifestName("", type, false);
  LoadBuiltIn(name, [this, type, name, loaded, then](Answer bytes) {
    if (!bytes) return Fail(BuiltInFailureOf(type));
    Log().Info(loaded);
    const auto local =
        OrFail(ParseLocalResManifestFailure, [&] { return AppVersionManager::LoadLocalResManifest(name); });
    // An empty `local` can mean that there is no manifest or that it could not be parsed. Only
    // HasFailed tells the two apart, and without this check a damaged manifest would be
    // overwritten by the built-in one.
    if (HasFailed()) return;
    if (local) {
      Merge(type, *bytes, *local);
    } else {
      AppVersionManager::SaveToLocalDataResManifest(ByteView(*bytes), name);
    }
    // After a failed merge the continuation does not run, so m_checking does not reach Done and
    // the version request is not made.
    if (!HasFailed()) then();
  });
}

void Self::Merge(UpdateResourceType type, const Bytes& bytes, VersionManifest& local) {
  const auto builtIn =
      OrFail(BuiltInFailureOf(type), [&] { return AppVersionManager::ParseResManifest(bytes, &local); });
  if (builtIn) {
    // The merge changes `local` in place, and that is what gets serialized. The paths it returns
    // are only collected here; the files are deleted once the merged manifest has been written.
    std::ranges::move(PackVerisonBigDoCheckDelFile(*builtIn, local, Log()), std::back_inserter(m_replaced));
    AppVersionManager::SaveToLocalDataResManifest(Owner().GetResManifestParserByType(type).Serialize(local),
                                                  ResourcePaths::GetResManifestName("", type, false));
  }
  // Recycling comes last because the built-in manifest was parsed with `local` to share from and
  // the save reads `local`. It also happens when parsing the built-in one failed.
  local.Recycle();
  if (builtIn) builtIn->Recycle();
}

void Self::StartCheckingResourceManifest() {
  if (m_checking != CheckingResManifestType::Done) return;
  if (m_isBigPackVersion) {
    // The downloads that the merged manifests stopped naming go once those are on the disk, and the record of the
    // merge after them.
    if (!PendingSaves::Settle()) return;
    for (const std::string& path : std::exchange(m_replaced, {})) {
      RemoveFile(path);
      Log().InfoFormat("PackVerisonBigDoCheckDelFile del file=={0}", path);
    }
    // Cleared once the merge is finished, so that a second pass after a refetched configuration
    // does not merge again.
    m_isBigPackVersion = false;
    AppVersionManager::MakeCurrentAppInfo(AppVersionManager::RequireAppInfo());
  }
  m_step = LogicState::ReqHttpServer;
  Log().Info("Checking resource manifest complted!");
}

void Self::RequestHttpServer() {
  m_step = LogicState::RequestingHttpServer;
  AppVersionManager::MakeCurrentWendrilConfig(m_config);
  const std::optional<WendrilConfig::Server> server = m_config.GetCurrentServerData();
  if (!server) return Fail(RequestGetVersionFailure);

  const auto onAnswer = [this, maintenance = server->MaintenanceInfo](std::optional<GetVersionResponseInfo> info) {
    // An answer counts only while it is awaited; one that comes after the step has moved on is
    // ignored.
    if (m_step != LogicState::RequestingHttpServer) return;
    if (info) return OnVersionAnswer(std::move(*info));
    if (!maintenance.IsOpen) return Fail(RequestGetVersionFailure, Context().Requester->FailureCause());
    Log().Info("The server is in maintence .");
    // The step stays at RequestingHttpServer and the run does not fail: during maintenance it
    // stops here, and what follows is up to the game.
    Owner().OnMaintenanceCallBack(maintenance);
  };
  const auto requester = Context().Requester;
  requester->ReqGetVersion(*server, AppVersionManager::RequireAppInfo().version, m_config.MetaData.wendrilId,
                           AppUpdaterConfigManager::AppUpdaterConfig().channel, m_configServer,
                           WhileHere<std::optional<GetVersionResponseInfo>>(onAnswer));
}

void Self::OnVersionAnswer(GetVersionResponseInfo info) {
  Log().DebugFormat("info != null : {0} .", true);
  Log().DebugFormat("string.IsNullOrEmpty(info.wendrilId) : {0}", info.wendrilId.empty());
  if (Hints().EnableLegacyVersionSystem) return OnLegacyVersionAnswer(std::move(info));

  if (info.maintenance || info.forceUpdate) {
    Log().InfoFormat("forceUpdate : {0}  maintenance : {1}", info.forceUpdate, info.maintenance);
  }
  // An empty id means that the server has no newer configuration to offer. In the legacy system
  // below, an empty id is a failure instead.
  const bool isLatest = info.wendrilId.empty() || info.wendrilId == m_config.MetaData.wendrilId;
  if (!isLatest) Log().Info("The current entry config is old , try to get a new one.");
  m_step = isLatest ? LogicState::GetWendrilCompleted : LogicState::ReqWendrilConfigAgain;
  // The address has to be read before the next line moves the answer into the context, where the
  // refetch looks up its id.
  AppVersionManager::MakeCurrentServerUrl(info.url);
  Context().GetVersionResponseInfo = std::move(info);
}

void Self::OnLegacyVersionAnswer(GetVersionResponseInfo info) {
  if (info.wendrilId.empty()) {
    Log().Error("The wendril id that was return by server is null or empty!");
    return Fail(RequestGetVersionFailure);
  }
  // Cuts the address at the last "/wendril", so "base/api/wendril" becomes "base/api". Where that
  // text is missing, rfind gives npos and substr keeps the whole address.
  AppVersionManager::MakeCurrentServerUrl(info.url.substr(0, info.url.rfind("/wendril")));
  // These two parts are filled from the configuration at hand. If that one is outdated, they are
  // replaced when the version request is repeated after the refetch and its answer comes through
  // here again.
  info.maintenanceInfo = m_config.GetMaintenanceInfo();
  info.update_info = m_config.UpdateData;

  const bool isLatest = info.wendrilId == m_config.MetaData.wendrilId;
  if (!info.forceUpdate && !info.maintenance) {
    Log().Info(isLatest ? "The current wendrilconfig is latest !"
                        : "The current wendrilconfig is old , try to get a new one !");
  } else if (isLatest) {
    Log().InfoFormat("forceUpdate : {0}  maintenance : {1}", info.forceUpdate, info.maintenance);
  } else {
    Log().Info(
        "The server may be in maintence or you should to download latest app and install it ."
        "The current wendrilconfig is old , try to get latest!");
  }
  // Only the id decides the step. Forced update and maintenance change just the log text here and
  // travel on in the stored answer.
  m_step = isLatest ? LogicState::GetWendrilCompleted : LogicState::ReqWendrilConfigAgain;
  Context().GetVersionResponseInfo = std::move(info);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
