#pragma once

#include <boost/describe/enum.hpp>

#include "base/global.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

BOOST_DEFINE_ENUM_CLASS(AppUpdaterHintName, LOWER_LUA_NAME, MANUAL_PERFORM_APP_UPDATE, ENABLE_TABLE_DATA_UPDATE,
                        ENABLE_RES_INCREMENTAL_UPDATE, ENABLE_MORVA_RES_UPDATE, ENABLE_CHECK_MISSING_RES,
                        GET_VERSION_FROM_GATE, VMS_MANIFEST_FORMAT, ENABLE_PARTIAL_DOWNLOAD, ENABLE_CALCDIFF_CHECKFILE,
                        ENABLE_GOOGLE_DOWNLOAD, ENABLE_LEGACY_VERSION_SYSTEM, ENABLE_TABLE_LANDATA_FLITER_UPDATE)

enum class AppUpdaterBool { FALSE, TRUE };

/// The switches that the game sets before a run. A change takes effect at the next place that reads it.
struct AppUpdaterHints {
  static AppUpdaterHints& Instance() { return Global<AppUpdaterHints>(); }

  /// Throws ArgumentError for a value other than 0 and 1. An unknown name is ignored, and reads as 0.
  void SetHintValue(AppUpdaterHintName hintName, int hintVal);
  int GetHintValue(AppUpdaterHintName hintName) const;

  bool LowerLuaName = false;  ///< Downloaded tables get lower-case names.
  bool ManualPerformAppUpdate = false;
  bool EnableTableDataUpdate = true;
  bool AllowResNumLocalNewerToRemote = true;
  bool EnableResIncrementalUpdate = false;  ///< Engine resources are compared in the LOCAL mode.
  bool EnableMorvaResUpdate = true;
  bool EnableCheckMissingRes = false;
  bool GetVersionFromGate = false;
  bool EnableLegacyVersionSystem = false;
  bool VmsManifestFormat = true;  ///< Manifests carry their download addresses.
  bool EnablePartialDownLoad = false;
  bool EnableGoogleDownLoad = false;
  bool EnableCalcDiffCheckFile = false;  ///< A file that is already on the disk counts as updated.
  bool EnableTableLanDataFliterUpdate = false;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
