#pragma once

#include "resources/update_res_map.h"
#include "updater/run/base_app_updater_functional_state.h"
#include "updater/run/stale_downloads.h"

// The states that begin a run, order its rounds and end it.
namespace Tessaroc::AppUpdaterLib::Runtime {

/// Waits for the next frame or, in the manual mode, for the message to begin.
class AppUpdateInitState final : public BaseAppUpdaterFunctionalState {
 public:
  bool OnMessage(AppUpdaterFsmOwner& owner, Core::FSM::RoutedMessage& eventArgs) override;

 private:
  void Step() override;
  void PerformAppUpdate();
};

/// Sees every message first, and starts each round.
class AppUpdaterGlobalState final : public BaseAppUpdaterFunctionalState {
 public:
  void Execute(AppUpdaterFsmOwner&) override {}
  bool OnMessage(AppUpdaterFsmOwner& owner, Core::FSM::RoutedMessage& eventArgs) override;

 private:
  void CheckResUpdateWasDone();
  void StartPartialRun();
};

/// Plans the one round of a deferred pack.
class AppUpdatePartialDataDownloadState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;

 private:
  void Step() override { StartUpdateRes(); }
  void StartUpdateRes();
};

/// Rewrites the map of updated resources, deletes replaced files and records the revision, in that order.
class AppUpdateCompletedState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;

 private:
  // The map, the sweep and the revision take a frame or more each, so that no frame does all of a large release's work.
  // The manifests and the stored map are read and parsed off the main thread, each taken up in a later frame.
  enum class InnerState {
    StartLoadResManifest,
    StartLoadDataManifest,
    SaveRevision,
    MapTables,
    StoreMap,
    Sweep,
    UpdateCompleted,
    Waiting
  };

  void Step() override;
  void SaveRevision();
  void StoreMap();
  void Sweep();
  void OnAppUpdateCompleted();

  InnerState m_step = InnerState::Waiting;
  std::optional<UpdateResMap> m_map;
  std::optional<StaleDownloadSweep> m_sweep;
};

class AppUpdateFinalState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;
};

class AppUpdateFailureState final : public BaseAppUpdaterFunctionalState {
 public:
  /// Throws InvalidOperationError when no code is recorded.
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;
  void Execute(AppUpdaterFsmOwner&) override {}
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
