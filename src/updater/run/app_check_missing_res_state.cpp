/*
 * Compares the built-in manifests with the local ones, checks the files in which they differ on
 * the disk, and downloads those that are gone or damaged. Step runs one step at a time and leaves
 * the machine in Waiting until a callback or the step itself names the next one. The kinds of
 * resource become batches, which are worked off from the front: fetch the manifest for the
 * addresses, download the files, drop the batch. When no batch is left, the run moves on to
 * AppUpdateCompletedState.
 */
#include "updater/run/app_check_missing_res_state.h"

#include "updater/download/download_services.h"
#include "updater/download/service_lookup.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/sequencing_states.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

bool CheckFileMissing(const FileDesc& entry) {
  // Md5OfFile gives no value for a file that is not there, and that never equals a hash, so absent
  // and damaged files are both reported as missing.
  return Md5OfFile(ResourcePaths::GetUpdateFileLocalPath(entry)) != entry.H;
}

}  // namespace

void AppCheckMissingResState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  m_step = InnerState::LoadResManifest;
  m_batches.clear();
}

void AppCheckMissingResState::Step() {
  // Waiting is stored before the step runs, so a step that sets m_step, directly or through a
  // callback that comes at once, is not overwritten afterwards.
  switch (std::exchange(m_step, InnerState::Waiting)) {
    case InnerState::LoadResManifest:
      return ListUpdatedFiles(UpdateResourceType::NormalResource, InnerState::LoadDataManifest);
    case InnerState::LoadDataManifest:
      return ListUpdatedFiles(UpdateResourceType::TableData, InnerState::CalculateMissingFiles);
    case InnerState::CalculateMissingFiles:
      return CalculateMissingFiles();
    case InnerState::RequestRemoteManifest:
      return RequestRemoteManifest();
    case InnerState::StartDownloadMissingFiles:
      return StartDownloadMissingFiles();
    case InnerState::CheckComplete:
      return Owner().ChangeState<AppUpdateCompletedState>();
    case InnerState::Waiting:
      return;
  }
}

void AppCheckMissingResState::ListUpdatedFiles(UpdateResourceType type, InnerState next) {
  const std::string name = ResourcePaths::GetResManifestName("", type, false);
  const auto local =
      OrFail(ParseLocalResManifestFailure, [&] { return AppVersionManager::LoadLocalResManifest(name); });
  // Without a local manifest there is nothing to compare for this kind, so the check goes on to
  // the next step and adds no batch.
  if (!local) {
    m_step = next;
    return;
  }
  LoadBuiltIn(name, [this, type, next, local](const Answer& bytes) {
    // The next step is set before the early return, so a package without this built-in manifest
    // skips the kind instead of stalling in Waiting.
    m_step = next;
    if (!bytes) return;
    const auto builtIn =
        OrFail(BuiltInFailureOf(type), [&] { return AppVersionManager::ParseResManifest(*bytes, local.get()); });
    if (builtIn) m_batches.push_back({type, builtIn->CalculateDifference(*local)});
  });
}

void AppCheckMissingResState::CalculateMissingFiles() {
  uint64_t count = 0;
  uint64_t size = 0;
  for (Batch& batch : m_batches) {
    std::erase_if(batch.files, [](const FileDescPtr& entry) { return !CheckFileMissing(*entry); });
    count += batch.files.size();
    size += TotalSizeOf(batch.files);
  }
  // Empty batches must go: the download steps take the front batch and, in single-file mode, its
  // first file without asking whether there is one.
  std::erase_if(m_batches, [](const Batch& batch) { return batch.files.empty(); });
  if (m_batches.empty()) {
    Log().Info("Don't need download missing resource files.");
    m_step = InnerState::CheckComplete;
    return;
  }
  Log().InfoFormat("Needed to download {0} missing files , total size is {1}B .", count, size);
  // When the disk check says no, m_step stays at Waiting and neither the manifest request nor the
  // game's callback follows.
  if (!CheckDisk()) return;
  m_step = InnerState::RequestRemoteManifest;
  Owner().OnStartDownloadMissingResCallback(size, count);
}

// The manifest is needed only for the addresses of its files.
void AppCheckMissingResState::RequestRemoteManifest() {
  const UpdateResourceType type = m_batches.front().type;
  const auto takeAddress = [this, type](const Bytes& bytes) {
    try {
      m_batches.front().address =
          ResDownloadAddress::Of(*Owner().GetResManifestParserByType(type).Parse(AsText(bytes)));
      m_step = InnerState::StartDownloadMissingFiles;
    } catch (const FormatError& error) {
      Log().ErrorFormat("Exception message : {0}, stackTrace : {1}", error.what(), error);
      Fail(ParseRemoteResManifestFailure);
    }
  };
  Fetch({.kind = m_batches.front().Kind(),
         .urlOn = [this, type](FileServerType server) { return GetCurRemoteManifestUrl(type, server); },
         .failure = RequestResManifestFailure,
         .then = takeAddress});
}

std::string AppCheckMissingResState::GetCurRemoteManifestUrl(UpdateResourceType type, FileServerType server) const {
  const AppInfoManifest installed = AppVersionManager::AppInfo().value_or(AppInfoManifest());
  const bool tables = type == UpdateResourceType::TableData;
  // The versions asked for are the installed ones, not the newest, because the files have to match
  // the hashes in the local manifests.
  return Context().GetManifestUrl(server, type, tables ? installed.dataResVersion : installed.morvaDataResVersion);
}

void AppCheckMissingResState::StartDownloadMissingFiles() {
  const Batch& batch = m_batches.front();
  // The progress is counted per batch. StartNextSingleFile uses the count of finished files as its
  // index, so it must be back at zero before a batch starts.
  Context().ProgressData->Clear();
  Context().ProgressData->CountPlanned(batch.files);
  Log().InfoFormat("Needed to download {0} missing {2} files , total size is {1}B .", batch.files.size(),
                   TotalSizeOf(batch.files), batch.Kind());
  if (Context().DownloadMode == AppUpdateDownloadMode::SingleThread) {
    m_service = Download::RequireService<Download::IRemoteFileDownloadService>();
    return StartNextSingleFile();
  }

  m_mtService = Download::RequireService<Download::IMTRemoteFileDownloadService>();
  m_mtService->SetDownloadCallBack(WhileHere<bool, const FileDescPtr&>([this](bool result, const FileDescPtr& file) {
    // A service that the game registers meanwhile knows nothing of this batch.
    const std::string cause = result ? "" : Download::Held(m_mtService).FailureCause();
    // A failed file ends the condition early, so the service is asked whether it is done only
    // after a success, and a failed batch is never ended here.
    if (OnFileDownloaded(result, *file, cause) && Download::Held(m_mtService).IsDownloadCompleted()) EndBatch();
  }));
  m_mtService->SetRemoteAddress(batch.address.cdnUrl, batch.address.ossUrl);
  // The service gets its own copy of the list, which stays valid when EndBatch erases the batch.
  m_mtService->StartDownload(std::make_shared<FileDescList>(batch.files));
}

void AppCheckMissingResState::StartNextSingleFile() {
  const Batch& batch = m_batches.front();
  // With three files the finished count runs 0, 1, 2 as the index; at 3 it equals the total and
  // the callback ends the batch instead of coming back here.
  const FileDescPtr file = batch.files.at(Context().ProgressData->CurrentDownloadFileCount);
  Download::IRemoteFileDownloadService& service = Download::Held(m_service);
  // The file is captured by value, so the callback does not depend on the batch's list.
  service.SetDownloadCallBack(WhileHere<bool>([this, file](bool result) {
    AppUpdaterProgressData& progress = *Context().ProgressData;
    if (result) progress.CurrentRealTimeFileDownloadSize = 0;
    const std::string cause = result ? "" : Download::Held(m_service).FailureCause();
    if (!OnFileDownloaded(result, *file, cause)) return;
    if (progress.CurrentDownloadFileCount < progress.TotalDownloadFileCount) return StartNextSingleFile();
    EndBatch();
  }));
  service.SetRemoteAddress(batch.address.cdnUrl, batch.address.ossUrl);
  service.StartDownload(*file);
}

// False when the file failed, and with it the run.
bool AppCheckMissingResState::OnFileDownloaded(bool result, const FileDesc& file, std::string cause) {
  if (!result) {
    Fail(DownloadFileFailure, std::move(cause));
    Log().ErrorFormat("Download file that name is \"{0}\" failure! ", file.N);
    return false;
  }
  Log().InfoFormat("Download file that name is {0} completed!", file.N);
  Context().ProgressData->CountFinished(file);
  return true;
}

// The table data follow the engine resources; after the last batch the game hears that all is back.
void AppCheckMissingResState::EndBatch() {
  // This destroys the front batch, so references to it must not be used after EndBatch. The next
  // batch fetches its own manifest because its addresses may differ.
  m_batches.erase(m_batches.begin());
  m_step = m_batches.empty() ? InnerState::CheckComplete : InnerState::RequestRemoteManifest;
  if (m_batches.empty()) Owner().OnDownloadMissingResCompleteCallback();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
