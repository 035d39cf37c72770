/*
 * Maps hint names to switches through a table of member pointers, so that setting and reading
 * share one lookup. A new name needs its entry at the same position; AllowResNumLocalNewerToRemote
 * has none and is reached only as a field.
 */
#include "resources/app_updater_hints.h"

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Hints = AppUpdaterHints;

/// In the order of AppUpdaterHintName.
constexpr bool Hints::*kSwitches[] = {
    &Hints::LowerLuaName,
    &Hints::ManualPerformAppUpdate,
    &Hints::EnableTableDataUpdate,
    &Hints::EnableResIncrementalUpdate,
    &Hints::EnableMorvaResUpdate,
    &Hints::EnableCheckMissingRes,
    &Hints::GetVersionFromGate,
    &Hints::VmsManifestFormat,
    &Hints::EnablePartialDownLoad,
    &Hints::EnableCalcDiffCheckFile,
    &Hints::EnableGoogleDownLoad,
    &Hints::EnableLegacyVersionSystem,
    &Hints::EnableTableLanDataFliterUpdate,
};

}  // namespace

void AppUpdaterHints::SetHintValue(AppUpdaterHintName hintName, int hintVal) {
  const auto index = static_cast<size_t>(hintName);
  // A negative name becomes a huge index, so one comparison covers both ends. It precedes the
  // value check: an unknown name with the value 5 returns without throwing.
  if (index >= std::size(kSwitches)) return;
  // This comes before the value check, so a value of 2 turns this switch off and then throws.
  if (hintName == AppUpdaterHintName::ENABLE_GOOGLE_DOWNLOAD) EnableGoogleDownLoad = false;
  if (hintVal != 0 && hintVal != 1) throw ArgumentError(Format("hintName : {0}  , hintVal : {1} .", hintName, hintVal));
  this->*kSwitches[index] = hintVal == 1;
}

int AppUpdaterHints::GetHintValue(AppUpdaterHintName hintName) const {
  const auto index = static_cast<size_t>(hintName);
  return index < std::size(kSwitches) && this->*kSwitches[index];
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
