/*
 * Carries out one round: gets the remote manifest, compares it with the local one, downloads what
 * differs and saves the result. PerformResUpdateOperation starts it, and from then on m_step holds
 * the stage: Step begins the work, while callbacks from background reads, fetches and downloads
 * set the stage that the next frame takes up. A pack round skips the request and takes its file
 * list from the deferred pack. Once the saves are done, OnCurrentResUpdateCompleted hands control
 * to the global state, which picks the next round.
 */
#include "updater/run/update_round_state.h"

#include "base/file.h"
#include "base/text.h"
#include "host/system/frame_time.h"
#include "resources/assets_file_system.h"
#include "resources/pending_saves.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/app_update_get_filter_config_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

// Returns a copy, because the context keeps it while Exit may recycle the manifest that holds the
// entry. Null when the manifest does not list the filter file.
FileDescPtr GetFilterResInfo(const VersionManifest& manifest) {
  const auto found = std::ranges::find(manifest.Datas, AssetsFileSystem::MorvaFilterResManifest(), &FileDesc::N);
  return found == manifest.Datas.end() ? nullptr : (*found)->Clone();
}

}  // namespace

bool UpdateRoundState::OnMessage(AppUpdaterFsmOwner&, Core::FSM::RoutedMessage& eventArgs) {
  switch (TypeOf(eventArgs)) {
    case Message::PerformResUpdateOperation:
      StartRound();
      return true;
    // Resumes the round that OnManifestsLoaded left for the filter state, with the remote manifest
    // still held here.
    case Message::FilterResManifestRequestCompleted:
      m_step = InnerState::StartCalculateResDiff;
      return true;
    case Message::OnApplicationFocus: {
      const auto* focus = dynamic_cast<Core::FSM::RoutedEventArgs<bool>*>(eventArgs.get());
      if (!focus) throw InvalidCastError("the focus message carries no flag");
      // Only losing the focus saves; gaining it is handled without doing anything.
      if (!focus->arg) SaveDownloadProgress();
      return true;
    }
    case Message::OnApplicationQuit:
      SaveDownloadProgress();
      return true;
    default:
      return false;
  }
}

void UpdateRoundState::Exit(AppUpdaterFsmOwner& owner) {
  BaseAppUpdaterFunctionalState::Exit(owner);
  Context().ProgressData->CurrentDownloadingFileSize = 0;
  m_diff.clear();
  m_oldFiles = {};
  // Skipped when the filter state is to return here, since the comparison still needs this
  // manifest. The pointer itself stays until Reset.
  if (m_remoteManifest && Context().IsRecycleCurRemoteManifest) m_remoteManifest->Recycle();
  // Emptied as it is recycled, so that a later SaveDownloadProgress finds nothing to save.
  if (m_localManifest) std::exchange(m_localManifest, nullptr)->Recycle();
}

void UpdateRoundState::Reset() {
  m_step = InnerState::Idle;
  m_remoteManifest.reset();
}

void UpdateRoundState::Step() {
  // This stage lasts through the background read and also while the owner's download question is
  // unanswered; a callback ends it.
  if (m_step == InnerState::CalculatingResDiff) return;
  if (m_step == InnerState::DownloadAndApplyDiff) {
    // Unscaled time, so that slowing or pausing the game's clock does not distort the measured
    // download time.
    Context().ProgressData->CurrentDownloadFileTotalTime += Host::FrameTime::UnscaledDelta();
    return ProcessDownloadAndApplyDiff();
  }
  switch (m_step) {
    case InnerState::StartRequestResManifest:
      // The waiting stage is set before the call, so that it cannot overwrite a stage set by the
      // callback.
      m_step = InnerState::RequestingManifest;
      return RequestResManifest();
    case InnerState::StartLoadResManifest:
      m_step = InnerState::LoadingResManifest;
      return LoadManifests(UpdateResourceType::NormalResource, RemoteOfKind(UpdateResourceType::NormalResource),
                           [this] { m_step = InnerState::StartLoadDataManifest; });
    case InnerState::StartLoadDataManifest:
      m_step = InnerState::LoadingDataManifest;
      return LoadManifests(UpdateResourceType::TableData, RemoteOfKind(UpdateResourceType::TableData),
                           [this] { OnManifestsLoaded(); });
    case InnerState::StartCalculateResDiff:
      return ProcessCalculateResDifference();
    case InnerState::ResUpdateCompleted:
      return ProcessResUpdateCompleted();
    case InnerState::ResUpdateSaved:
      m_step = InnerState::Idle;
      return OnResUpdateSaved();
    default:
      return;
  }
}

void UpdateRoundState::StartRound() {
  Reset();
  if (!IsPackRound()) {
    // Stays false until OnResUpdateSaved, so a round that breaks off is not taken for a completed
    // one.
    if (IsEngineRound()) DeferredPacks::Instance().deferringRoundCompleted = false;
    m_step = InnerState::StartRequestResManifest;
    return;
  }
  // A pack round has no remote manifest, as Reset has just dropped it. What the manifest callbacks
  // would set is set here instead, with the address that the last engine round kept.
  Context().ProgressData->CurrentUpdateResourceType = Parser().GetUpdateResourceType();
  Context().DownloadAddress = Context().EngineRoundAddress;
  Context().PackOfRun = DeferredPacks::Instance().downloading;
  ProcessCalculateResDifference();
}

// Needs both: SUB_GROUP without the hint runs as an ordinary round with its own manifest request.
bool UpdateRoundState::IsPackRound() const {
  return Context().ResUpdateConfig.Mode == ResSyncMode::SUB_GROUP && Hints().EnablePartialDownLoad;
}

const VersionManifestPtr& UpdateRoundState::InstalledLocal() const {
  return IsEngineRound() ? Context().LocalResManifest : Context().LocalDataManifest;
}

// Gives the remote manifest only to the load of its own kind: in a table round the TableData load
// gets it and the NormalResource load gets null.
VersionManifestPtr UpdateRoundState::RemoteOfKind(UpdateResourceType type) const {
  return Context().GetCurrentUpdateType() == type ? m_remoteManifest : nullptr;
}

const BaseResManifestParser& UpdateRoundState::Parser() const {
  return Owner().GetResManifestParserByType(Context().GetCurrentUpdateType());
}

void UpdateRoundState::RequestResManifest() {
  const std::string name = Context().GetCurrentRemoteVersionFileName();
  // A copy that an earlier round cached serves when it has the digest that its name holds.
  const auto readCached = [name, cached = AssetsFileSystem::GetWritePath(name, true)]() -> std::optional<Bytes> {
    try {
      const auto md5 = Md5OfFile(cached);
      // A missing file, a digest that does not match and a failed read all give an empty result,
      // which leads to a fetch and not to an error.
      return md5 && Contains(name, *md5) ? std::optional(ReadFile(cached)) : std::nullopt;
    } catch (const IoError&) {
      return std::nullopt;  // Fetched instead.
    }
  };
  ReadAside<std::optional<Bytes>>(RequestResManifestFailure, readCached, [this](std::optional<Bytes> cached) {
    // Cached and fetched bytes take the same path from here, so both are parsed alike.
    if (cached) return OnResponseResManifestCallback(std::move(*cached));
    Fetch({.kind = "resource",
           .urlOn = [this](FileServerType server) { return Context().GetCurrentVerisonFileUrl(server); },
           .failure = RequestResManifestFailure,
           .md5 = Context().GetCurrentRemoteMd5(),
           .then = {this, &UpdateRoundState::OnResponseResManifestCallback}});
  });
}

void UpdateRoundState::OnResponseResManifestCallback(Bytes bytes) {
  Context().ProgressData->CurrentUpdateResourceType = Parser().GetUpdateResourceType();
  Log().InfoFormat("veriosn : {0} , parser : {1} .", Context().GetCurrentRemoteMd5(), SimpleTypeName(typeid(Parser())));
  // The bytes come back with the manifest, to be cached once it has parsed.
  ReadAside<std::pair<VersionManifestPtr, Bytes>>(
      ParseRemoteResManifestFailure,
      [&parser = Parser(), bytes = std::move(bytes), like = InstalledLocal()]() mutable {
        // Parsing reads from the bytes, so they may be moved into the result only afterwards.
        VersionManifestPtr manifest = parser.Parse(AsText(bytes), like.get());
        return std::pair(std::move(manifest), std::move(bytes));
      },
      [this](std::pair<VersionManifestPtr, Bytes> parsed) { OnRemoteManifestParsed(std::move(parsed)); });
}

void UpdateRoundState::OnRemoteManifestParsed(std::pair<VersionManifestPtr, Bytes> parsed) {
  m_remoteManifest = std::move(parsed.first);
  const std::string cacheName = Context().GetCurrentRemoteVersionFileName();
  if (!AppVersionManager::IsLocalResManifestExist(cacheName)) {
    PendingSaves::Save(AssetsFileSystem::GetWritePath(cacheName, true), std::move(parsed.second));
  }
  if (Hints().EnablePartialDownLoad) Context().FilterResInfo = GetFilterResInfo(*m_remoteManifest);
  Context().DownloadAddress = ResDownloadAddress::Of(*m_remoteManifest);
  // Kept for a later pack round, which has no manifest to take an address from.
  if (IsEngineRound()) Context().EngineRoundAddress = Context().DownloadAddress;
  m_step = InnerState::StartLoadResManifest;
}

// In an engine round with partial downloads the comparison waits for the filter state, whose
// completion message sets the same stage as the last line here.
void UpdateRoundState::OnManifestsLoaded() {
  if (Hints().EnablePartialDownLoad && IsEngineRound()) {
    // The filter state comes back to this very object, which needs its remote manifest then.
    Context().IsRecycleCurRemoteManifest = false;
    return Owner().ChangeState<AppUpdateGetFilterConfigState>();
  }
  m_step = InnerState::StartCalculateResDiff;
}

void UpdateRoundState::ProcessCalculateResDifference() {
  Log().Debug("Start calculate resource difference !");
  m_step = InnerState::CalculatingResDiff;
  // Mostly the same entries as the installed manifest read from the same file a moment ago. The map of updated files
  // comes along; one that does not parse is made anew on the main thread, from the context.
  const auto read = [&parser = Parser(), name = Context().GetCurrentLocalVersionFileName(),
                     sharing = InstalledLocal() ? InstalledLocal() : m_remoteManifest] {
    const std::optional<std::string> text = AppVersionManager::LoadLocalResManifestContents(name);
    // The comparison needs a local manifest to start from, so a missing one fails the round,
    // unlike a missing map below.
    if (!text) throw FileNotFoundError(name);
    LocalRead read{parser.Parse(*text, sharing.get()), std::nullopt};
    try {
      const auto map = AppVersionManager::LoadLocalResManifestContents(AssetsFileSystem::UpdateResMap);
      // No stored map means an empty one, hence no old names to expire. Only a map that fails to
      // load or parse leaves oldFiles unset.
      read.oldFiles = map ? UpdateResMapParser::Parse(*map) : UpdateResMap();
    } catch (const Error&) {
    }
    return read;
  };
  ReadAside<LocalRead>(ParseLocalResManifestFailure, read,
                       [this](LocalRead read) { OnLocalManifestParsed(std::move(read)); });
}

void UpdateRoundState::OnLocalManifestParsed(LocalRead read) {
  m_localManifest = std::move(read.manifest);
  const std::string name = Context().GetCurrentLocalVersionFileName();
  // The filters that Difference calls may restart the run. The token then no longer holds, and the
  // members belong to another visit, so the result stays in a local until the token has been
  // tested.
  const LifeToken visit = Visit();
  FileDescList difference = Difference();
  if (!visit) return;
  m_diff = std::move(difference);
  // Pending packs are checked against the new remote manifest, which a pack round does not have.
  if (IsEngineRound() && !IsPackRound()) DeferredPacks::Instance().DropOutdated(*m_remoteManifest);
  m_oldFiles = read.oldFiles ? std::move(*read.oldFiles) : Context().LoadUpdateResMap();
  if (m_diff.empty()) {
    Log().InfoFormat("The current remote manifest file that name is {0} is the same as local .", name);
    // Nothing to download still goes through the completed stage, which saves the manifest and may
    // record the version.
    m_step = InnerState::ResUpdateCompleted;
    return;
  }
  Context().ProgressData->CountPlanned(m_diff);
  Log().InfoFormat("Needed to update {0} files , total size is {1}B .", m_diff.size(), TotalSizeOf(m_diff));
  // The token is tested again, since the disk check may also have ended this visit.
  if (!CheckDisk() || !visit) return;
  // A pack is downloaded without asking, as is everything when the owner has set no judger.
  if (!Owner().EnableDownloadJudger || IsPackRound()) return ConfirmDownload();
  Owner().EnableDownloadJudger(TotalSizeOf(m_diff), WhileHere<>([this] { ConfirmDownload(); }),
                               WhileHere<>([this] { GiveupDownload(); }));
}

FileDescList UpdateRoundState::Difference() {
  // Without a pack the list is empty, and the round completes with no download.
  if (IsPackRound()) return Context().PackOfRun ? Context().PackOfRun->list : FileDescList();
  // Held here, since a filter may restart the run.
  const VersionManifestPtr local = m_localManifest;
  const VersionManifestPtr remote = m_remoteManifest;
  if (!IsEngineRound()) {
    Log().Debug("Start sync table data!");
    // Table data is compared in FULL mode with its own filter; the configured mode and filters
    // count for engine rounds only.
    return local->CalculateDifference(*remote, ResSyncMode::FULL, {}, {}, Owner().LanDataTableUpdateRuleFilter);
  }
  const ResUpdateConfig& config = Context().ResUpdateConfig;
  Log().DebugFormat(m_syncLine, config.Mode, !config.Filter, !config.LocalModeFilter);
  return local->CalculateDifference(*remote, config.Mode, config.Filter, config.LocalModeFilter, {}, true);
}

void UpdateRoundState::ConfirmDownload() {
  // An answer counts once: the first confirmation leaves CalculatingResDiff, so a second one, or
  // one after a failure, starts nothing.
  if (m_step != InnerState::CalculatingResDiff || HasFailed()) return;
  m_step = InnerState::DownloadAndApplyDiff;
  StartDownloads(std::make_shared<FileDescList>(std::move(m_diff)));
}

// Declining ends in a failure with its own code, not in a completed round.
void UpdateRoundState::GiveupDownload() { Fail(UserGiveUpDownload); }

void UpdateRoundState::RecordFile(bool result, const FileDescPtr& file, bool isLast, std::string cause) {
  if (!result) {
    Fail(DownloadFileFailure, std::move(cause));
    Log().ErrorFormat("Download file that name is \"{0}\" failure! ", file->N);
    // The files that did arrive are kept in the saved manifest, so a later comparison need not
    // list them again. The version is not recorded, because the round is unfinished.
    return SaveCurrentConfig(false);
  }
  Context().ProgressData->CountFinished(*file);
  // Updated file by file, so that a save at any moment names what has been downloaded so far.
  m_localManifest->UpdateInnerFile(file);
  const std::string oldName = m_oldFiles.GetResLocalFileName(file->N);
  // Names hold the digest, so new content normally has a new name: when "ui_A.bin" gives way to
  // "ui_B.bin", the former expires. An equal name is the file just written and must not be listed.
  // Deletion is left to the completed state's sweep.
  if (!oldName.empty() && oldName != ResourcePaths::GetUpdateFileRelativeLocalPath(*file)) {
    Context().ExpireResFileList.push_back(oldName);
  }
  if (!isLast) return Log().InfoFormat("Download file that name is {0} completed!", file->N);
  Log().InfoFormat("Update manifest that name is {0} is success!", Context().GetCurrentLocalVersionFileName());
  m_step = InnerState::ResUpdateCompleted;
}

void UpdateRoundState::ProcessResUpdateCompleted() {
  DeferredPacks& packs = DeferredPacks::Instance();
  // While packs are pending, the engine version is not recorded, so the release does not pass for
  // fully installed.
  const bool packsMissing = Hints().EnablePartialDownLoad && IsEngineRound() && !packs.pending.empty();
  SaveCurrentConfig(!packsMissing);
  // The owner steps the machine again once the saves are on the disk.
  m_step = InnerState::ResUpdateSaved;
}

void UpdateRoundState::OnResUpdateSaved() {
  // Set before the message, which may start the next round or close the run.
  if (IsEngineRound() && !IsPackRound()) DeferredPacks::Instance().deferringRoundCompleted = true;
  Log().InfoFormat("Update current resource completed , remote manifest name is \"{0}\" .",
                   Context().GetCurrentLocalVersionFileName());
  Owner().Send(Message::OnCurrentResUpdateCompleted);
}

void UpdateRoundState::SaveCurrentConfig(bool updateVerisonNum) {
  {
    // The manifest names the files downloaded so far, which are closed but not flushed one by one.
    const PendingSaves::NamingNewFiles downloaded;
    AppVersionManager::SaveToLocalDataResManifest(Parser().Serialize(*m_localManifest),
                                                  Context().GetCurrentLocalVersionFileName());
  }
  if (updateVerisonNum) {
    // Follows the manifest, so the version is not recorded when saving the manifest throws.
    Parser().WriteToAppInfo(Context().GetCurrentRemoteMd5(), Context().ResUpdateTarget.TargetResVersionNum);
  }
}

void UpdateRoundState::SaveDownloadProgress() {
  try {
    const PendingSaves::Quietly quietly;
    // Without a local manifest, before the comparison or after Exit, there is no progress to save.
    // The version is left alone, since the round is still under way.
    if (m_localManifest) SaveCurrentConfig(false);
  } catch (const IoError& error) {
    // Logged and not thrown on, so a failed save here does not break off the run.
    Log().ErrorFormat("Error stackTrace : {0}", error);
  }
  // Losing focus may be the last that the process hears before it is suspended or killed, and no frame waits then.
  PendingSaves::Wait();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
