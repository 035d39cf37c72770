#pragma once

#include "updater/run/base_app_updater_functional_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// One round: gets the remote manifest, compares, has the difference downloaded and records it. Finished files are
/// recorded also on failure, loss of focus and quit; only the round's end moves the version. Subclasses download.
class UpdateRoundState : public BaseAppUpdaterFunctionalState {
 public:
  bool OnMessage(AppUpdaterFsmOwner& owner, Core::FSM::RoutedMessage& eventArgs) override;
  void Exit(AppUpdaterFsmOwner& owner) override;
  void Reset() override;

 protected:
  /// `syncLine` is the format in which the mode of an engine round is logged.
  explicit UpdateRoundState(std::string_view syncLine) : m_syncLine(syncLine) {}

  virtual void StartDownloads(std::shared_ptr<FileDescList> files) = 0;
  /// Once a frame while the downloads run.
  virtual void ProcessDownloadAndApplyDiff() {}
  /// `cause` says why a file failed, when the downloader knows.
  void RecordFile(bool result, const FileDescPtr& file, bool isLast, std::string cause = {});

 private:
  // A failure needs no step of its own: the base ends the run once a code is recorded.
  enum class InnerState {
    Idle,
    StartRequestResManifest,
    RequestingManifest,
    StartLoadResManifest,
    LoadingResManifest,
    StartLoadDataManifest,
    LoadingDataManifest,
    StartCalculateResDiff,
    CalculatingResDiff,
    DownloadAndApplyDiff,
    ResUpdateCompleted,
    ResUpdateSaved,  ///< Waits for the saves of the round's end.
  };

  void Step() override;
  void StartRound();
  bool IsEngineRound() const { return Context().GetCurrentUpdateType() == UpdateResourceType::NormalResource; }
  bool IsPackRound() const;
  const BaseResManifestParser& Parser() const;
  /// The installed manifest of the round's kind, which the context holds; null before it is read.
  const VersionManifestPtr& InstalledLocal() const;
  VersionManifestPtr RemoteOfKind(UpdateResourceType type) const;

  void RequestResManifest();
  void OnResponseResManifestCallback(const Bytes& bytes);
  void OnRemoteManifestParsed(std::pair<VersionManifestPtr, Bytes> parsed);
  void OnManifestsLoaded();

  /// The local manifest, and the map of updated files unless it did not parse.
  struct LocalRead {
    VersionManifestPtr manifest;
    std::optional<UpdateResMap> oldFiles;
  };

  void ProcessCalculateResDifference();
  void OnLocalManifestParsed(LocalRead read);
  FileDescList Difference();
  void ConfirmDownload();
  void GiveupDownload();

  void ProcessResUpdateCompleted();
  void OnResUpdateSaved();
  void SaveCurrentConfig(bool updateVerisonNum);
  void SaveDownloadProgress();

  const std::string_view m_syncLine;
  InnerState m_step = InnerState::Idle;
  VersionManifestPtr m_remoteManifest;
  VersionManifestPtr m_localManifest;
  FileDescList m_diff;
  UpdateResMap m_oldFiles;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
