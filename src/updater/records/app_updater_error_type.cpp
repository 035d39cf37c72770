#include "updater/records/app_updater_error_type.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

std::string ErrorTypeHelper::GetErrorString(AppUpdaterErrorType type) {
  using enum AppUpdaterErrorType;
  static constexpr std::pair<AppUpdaterErrorType, const char*> kTexts[] = {
      {LoadBuiltinAppInfoFailure, "Load builtin appinfo.x failure!"},
      {ParseBuiltinAppInfoFailure, "Parse builtin appinfo.x failure !"},
      {ParseLocalAppInfoFailure, "Parse local appinfo.x failure !"},
      {DownloadWendrilFailure, "Download wendril config failure!"},
      {ParseWendrilConfigError, "Parser wendril config error!"},
      {WendrilConfigServersIsUnReachable, "The servers data from wendril config is not reachable!"},
      {DownloadWendrilConfigInvalid, "Download wendril config is invalid!"},
      {RequestGetVersionFailure, "Request verison check data from remote http serve failure!"},
      {RequestDataResVersionFailure, "Request table data resource version failure!"},
      {RequestMorvaResVersionFailure, "Request morva resource data version failure!"},
      {RequestAppRevisionNumIsSmallToLocal, "The revision that receive is small to local revision ."},
      {RequestAppRevisionNumFailure, "Request app revision number failure!"},
      {RequestResManifestFailure, "Request resource manifest that from remote file server failure!"},
      {RequestFilterResManifestFailure, "Request resource filter manifest that from remote file server failure!"},
      {ParseLocalResManifestFailure, "Parse local resource manifest failure!"},
      {ParseRemoteResManifestFailure, "Parse remote resource manifest failure!"},
      {DownloadFileFailure, "Download file that from remote file server failure!"},
      {DiskIsNotEnoughToDownPatchFiles, "The disk available space is not enough to download path files !"},
      {AppBuiltInVersionNumNotCompatibleToExternal, "The builtIn version is not compatible to external!"},
      {DeleteExternalStorageFilesFailure, "Delete the files that form external storage failure!"},
      {UserGiveUpDownload, "User give up download"},
      {LoadBuiltinResManifestFailure, "Load builtin res_{platform}.json failure!"},
      {LoadBuiltinDataManifestFailure, "Load builtin res_data.json failure"},
  };
  for (const auto& [code, text] : kTexts) {
    if (code == type) return text;
  }
  return "Error ! Unknow appupdater error! ";
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
