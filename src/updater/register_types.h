#pragma once

namespace Tessaroc::AppUpdaterLib {

/// Lets the template "AppUpdater" name its components.
void RegisterTypes();

}  // namespace Tessaroc::AppUpdaterLib
