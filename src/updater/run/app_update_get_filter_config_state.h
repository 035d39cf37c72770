#pragma once

#include "updater/run/base_app_updater_functional_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The detour of an engine round with deferred packs: loads the remote and the built-in filter, then returns to the
/// round's state.
class AppUpdateGetFilterConfigState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;
  /// Also recycles.
  void Exit(AppUpdaterFsmOwner& owner) override;
  /// Lets the round's state return its remote manifest to the pool when that state leaves.
  void Recycle();

 private:
  enum class LogicState { StartRequestFilterResManifest, RequestFilterResManifestCompleted, Waiting };

  void Step() override;
  void StartRequestFilterResManifest();
  void RequestFilterResManifest(const FileDesc& entry, const std::string& path);
  void TakeRemoteFilter(const Bytes& bytes);
  void GetBuildInFilterVerisonListInfo();

  LogicState m_step = LogicState::Waiting;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
