#include "updater/run/app_version_check_state.h"

#include "base/text.h"
#include "resources/assets_file_system.h"
#include "resources/version.h"
#include "updater/records/app_version_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

/// A manifest's version becomes part of the name of its cached copy.
bool FitsInFileName(std::string_view text) { return text.find_first_of(std::string_view("/\0", 2)) == text.npos; }

std::optional<int32_t> RevisionOf(const ResUpdateDetail& detail) {
  return ParseNumber<int32_t>(detail.ResVersionNum.value_or("0"));
}

/// Leaves out the tables below the language root that lie in none of the chosen folders.
AppUpdaterFileUpdateRuleFilter LanguageTableFilter(const AppUpdaterFsmOwner& owner) {
  return [&folders = owner.CalcDiffLanConfigFolderNameList,
          root = owner.CalcDiffLanConfigRootFolderName + "/"](const std::string& name) {
    if (!AppUpdaterHints::Instance().EnableTableLanDataFliterUpdate || folders.empty()) return false;
    const auto holdsIt = [&](const std::string& folder) { return name.starts_with(root + folder); };
    return name.starts_with(root) && std::ranges::none_of(folders, holdsIt);
  };
}

}  // namespace

void AppVersionCheckState::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  BaseAppUpdaterFunctionalState::Enter(owner, args);
  m_step = InnerState::CheckMaintence;
}

void AppVersionCheckState::Step() {
  if (m_step == InnerState::Waiting) return;
  const GetVersionResponseInfo answer = Context().GetVersionResponseInfo.value();
  switch (std::exchange(m_step, InnerState::Waiting)) {
    case InnerState::CheckMaintence:
      return StartCheckMaintence(answer);
    case InnerState::CheckAppForceUpdate:
      return StartCheckAppForceUpdate(answer);
    case InnerState::LoadBuildInGoogleFilterVerisonListInfo:
      return GetBuildInGoogleFilterVerisonListInfo();
    default:
      return StartCheckUpdateRes(answer);
  }
}

void AppVersionCheckState::StartCheckMaintence(const GetVersionResponseInfo& answer) {
  Log().Info("Start check maintence !");
  if (answer.maintenance) {
    Log().Info("The server is in maintence .");
    return Owner().OnMaintenanceCallBack(answer.maintenanceInfo);
  }
  Log().Info("The server is not in maintence , enter to check app forece upadte .");
  m_step = InnerState::CheckAppForceUpdate;
}

void AppVersionCheckState::StartCheckAppForceUpdate(const GetVersionResponseInfo& answer) {
  Log().Info("Start check app force update !");
  if (answer.forceUpdate) {
    Log().Info(" The current app client is too old , call app update function!");
    Owner().OnForceUpdateCallBack(answer.update_info);
  } else if (Hints().EnableGoogleDownLoad) {
    Log().Info("GetBuildInGoogleFilterVerisonListInfo !");
    m_step = InnerState::LoadBuildInGoogleFilterVerisonListInfo;
  } else {
    Log().Info("Enter to check resupdate state !");
    m_step = InnerState::CheckResUpdate;
  }
}

void AppVersionCheckState::GetBuildInGoogleFilterVerisonListInfo() {
  const std::string name = AssetsFileSystem::MorvaGoogleFilterResManifest();
  Log().DebugFormat("Start load built GoogleFilterResManifest file , path : {0}",
                    Context().GetStreamingAssetsPath(name));
  LoadBuiltInFilter(name, FilterManifestType::PackageGoogleFilter, [this] { m_step = InnerState::CheckResUpdate; });
}

void AppVersionCheckState::StartCheckUpdateRes(const GetVersionResponseInfo& answer) {
  Log().Info("Start to check update resource !");
  const ResUpdateDetail detail = answer.update_detail.value_or(ResUpdateDetail());
  if (const AppUpdaterErrorType error = CheckUpdateDetailValid(detail); error != None) return Fail(error);

  Context().LastUpdateDetail = detail;
  Context().OriginResVersionNum = Version(AppVersionManager::RequireAppInfo().version).Patch;
  Context().ResUpdateTarget.TargetResVersionNum = detail.ResVersionNum.value_or("");
  PlanRounds(detail);
  const LifeToken visit = Visit();
  SetTargetVersionInfo(detail);
  if (!visit) return;
  SetUpdateMode();
  StartUpdateRes();
}

AppUpdaterErrorType AppVersionCheckState::CheckUpdateDetailValid(const ResUpdateDetail& detail) {
  if (detail.DataVersion.empty()) {
    Log().Error("DataVersion is null!");
    return RequestDataResVersionFailure;
  }
  if (!FitsInFileName(detail.DataVersion)) return RequestDataResVersionFailure;
  if (!FitsInFileName(detail.ResVersion)) return RequestMorvaResVersionFailure;
  Log().InfoFormat("EnableTableDataUpdate : {0}.", Hints().EnableTableDataUpdate);

  const std::optional<int32_t> revision = RevisionOf(detail);
  if (revision) {
    Log().InfoFormat("ResVersionNum:{0}", detail.ResVersionNum);
    if (const int local = Version(AppVersionManager::RequireAppInfo().version).PatchNum(); *revision < local) {
      Log().ErrorFormat("revision : {0} , local revision : {1} .", revision, local);
      return RequestAppRevisionNumIsSmallToLocal;
    }
  }
  // What Version refuses would, once stored, fail every later start.
  if (revision && Version::IsPart(detail.ResVersionNum.value_or(""))) return None;
  Log().ErrorFormat("Error msg : \"{0}\" is no revision , \n  stackTrace : \n ", detail.ResVersionNum);
  return RequestAppRevisionNumFailure;
}

void AppVersionCheckState::PlanRounds(const ResUpdateDetail& detail) {
  const AppInfoManifest& installed = AppVersionManager::RequireAppInfo();
  std::vector<VersionDesc>& rounds = Context().ResUpdateTarget.VersionDescs;
  if (Hints().EnableMorvaResUpdate && installed.morvaDataResVersion != detail.ResVersion) {
    rounds.push_back({UpdateResourceType::NormalResource, detail.ResVersion, installed.morvaDataResVersion});
  }
  if (Hints().EnableTableDataUpdate) {
    // The chosen languages may have changed even though the tables have not.
    const bool byLanguage = Hints().EnableTableLanDataFliterUpdate;
    if (byLanguage && !Owner().LanDataTableUpdateRuleFilter) {
      Owner().LanDataTableUpdateRuleFilter = LanguageTableFilter(Owner());
    }
    if (byLanguage || installed.dataResVersion != detail.DataVersion) {
      rounds.push_back({UpdateResourceType::TableData, detail.DataVersion, installed.dataResVersion});
    }
  }
  for (const VersionDesc& round : rounds) {
    Log().InfoFormat("Add Descs : Type : {0} , LocalMd5 : {1} RemoteMd5 : {2} .", round.Type, round.LocalMd5,
                     round.RemoteMd5);
  }
  if (!rounds.empty()) Log().InfoFormat("Update round :  {0} .", rounds.size());
}

void AppVersionCheckState::SetTargetVersionInfo(const ResUpdateDetail& detail) {
  const AppInfoManifest target{WithRevision(AppVersionManager::RequireAppInfo().version, ToText(RevisionOf(detail))),
                               detail.DataVersion, detail.ResVersion, Utility::GetPlatformName()};
  Log().DebugFormat("Target app info : \n{0}", target.ToJson());
  AppVersionManager::SetTargetVersion(target);
  Owner().OnnTargetVersionObtainCallback(target.version);
}

void AppVersionCheckState::SetUpdateMode() {
  ResUpdateConfig& config = Context().ResUpdateConfig;
  if (Hints().EnableResIncrementalUpdate) {
    config.Mode = ResSyncMode::LOCAL;
    config.LocalModeFilter = Owner().LocalModeUpdateRuleFilter;
  } else {
    config.Mode = Hints().EnablePartialDownLoad ? ResSyncMode::FULL_FILTER : ResSyncMode::FULL;
  }
}

void AppVersionCheckState::StartUpdateRes() {
  if (!Context().ResUpdateTarget.VersionDescs.empty()) return Owner().Send(Message::StartPerformResUpdateOperation);
  Log().Info("The game resource is not change , enter game direct!");
  Context().SaveAppRevision();
  EnterClosingStates();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
