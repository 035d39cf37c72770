#pragma once

#include "host/scene/component.h"
#include "updater/run/app_updater_fsm_owner.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The component of the template "AppUpdater": it gives the machine its frames, and starts a run in the first of them
/// unless the manual hint is set.
class AppUpdaterService final : public Host::Component {
 public:
  /// Holds the callbacks, filters and folder lists.
  AppUpdaterFsmOwner& FsmOwner() { return m_owner; }
  AppUpdaterContext& Context() { return m_owner.Context; }

  void StartUpdate() { m_owner.StartupFsm(); }
  void ManualStartAppUpdate();

  // These two only warn before the first start.
  void StartUpdateAgain();
  void StartDownloadPartialDataRes();

  bool IsSucceed() const { return m_owner.State == AppUpdaterFsmOwner::AppUpdaterState::Done; }

  /// Throws ArgumentError for a blank name.
  void SetRetainedDataFolderName(const std::string& name);

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override { m_owner.Update(); }
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override { m_owner.Send(AppUpdaterInnerEventType::OnApplicationQuit); }
  void OnDestroy() override;
  bool HasStarted();

  AppUpdaterFsmOwner m_owner;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
