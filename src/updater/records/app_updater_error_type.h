#pragma once

#include <boost/describe/enum.hpp>
#include <string>

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The game knows these by their numbers, 0 to 24.
BOOST_DEFINE_ENUM_CLASS(AppUpdaterErrorType, None, LoadBuiltinAppInfoFailure, ParseBuiltinAppInfoFailure,
                        ParseLocalAppInfoFailure, DownloadWendrilFailure, ParseWendrilConfigError,
                        WendrilConfigServersIsUnReachable, DownloadWendrilConfigInvalid, RequestGetVersionFailure,
                        RequestDataResVersionFailure, RequestMorvaResVersionFailure,
                        RequestAppRevisionNumIsSmallToLocal, RequestAppRevisionNumFailure, RequestResManifestFailure,
                        RequestFilterResManifestFailure, ParseLocalResManifestFailure, ParseRemoteResManifestFailure,
                        DownloadFileFailure, DiskIsNotEnoughToDownPatchFiles,
                        AppBuiltInVersionNumNotCompatibleToExternal, DeleteExternalStorageFilesFailure,
                        UserGiveUpDownload, LoadBuiltinResManifestFailure, LoadBuiltinDataManifestFailure, Unknow)

class ErrorTypeHelper {
 public:
  static std::string GetErrorString(AppUpdaterErrorType type);
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
