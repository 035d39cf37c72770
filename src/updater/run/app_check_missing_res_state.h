#pragma once

#include "updater/download/download_services.h"
#include "updater/run/base_app_updater_functional_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Downloads again the updated files that are gone or damaged. It changes no manifest.
class AppCheckMissingResState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;

 private:
  enum class InnerState {
    LoadResManifest,
    LoadDataManifest,
    CalculateMissingFiles,
    RequestRemoteManifest,
    StartDownloadMissingFiles,
    CheckComplete,
    Waiting,
  };

  /// The files of one kind of resource that are to be checked, and later those that are missing.
  struct Batch {
    UpdateResourceType type;
    FileDescList files;
    ResDownloadAddress address;

    const char* Kind() const { return type == UpdateResourceType::TableData ? "data" : "resource"; }
  };

  void Step() override;
  void ListUpdatedFiles(UpdateResourceType type, InnerState next);
  void CalculateMissingFiles();
  void RequestRemoteManifest();
  std::string GetCurRemoteManifestUrl(UpdateResourceType type, FileServerType server) const;
  void StartDownloadMissingFiles();
  void StartNextSingleFile();
  bool OnFileDownloaded(bool result, const FileDesc& file, std::string cause);
  void EndBatch();

  InnerState m_step = InnerState::Waiting;
  std::vector<Batch> m_batches;  // The first is the one in progress.
  // The services the batch in progress started on.
  std::shared_ptr<Download::IRemoteFileDownloadService> m_service;
  std::shared_ptr<Download::IMTRemoteFileDownloadService> m_mtService;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
