#pragma once

#include "updater/run/base_app_updater_functional_state.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Acts on the version service's answer. Maintenance and a forced update park the machine here; otherwise it plans the
/// rounds, engine resources first.
class AppVersionCheckState final : public BaseAppUpdaterFunctionalState {
 public:
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;

 private:
  enum class InnerState {
    CheckMaintence,
    CheckAppForceUpdate,
    LoadBuildInGoogleFilterVerisonListInfo,
    CheckResUpdate,
    Waiting,
  };

  void Step() override;
  void StartCheckMaintence(const GetVersionResponseInfo& answer);
  void StartCheckAppForceUpdate(const GetVersionResponseInfo& answer);
  void GetBuildInGoogleFilterVerisonListInfo();
  void StartCheckUpdateRes(const GetVersionResponseInfo& answer);
  AppUpdaterErrorType CheckUpdateDetailValid(const ResUpdateDetail& detail);
  void PlanRounds(const ResUpdateDetail& detail);
  void SetTargetVersionInfo(const ResUpdateDetail& detail);
  void SetUpdateMode();
  void StartUpdateRes();

  InnerState m_step = InnerState::Waiting;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
