#pragma once

namespace Tessaroc::AssetBundleManager {

/// Lets scene files name the legacy manager, and the components of the layers below.
void RegisterTypes();

}  // namespace Tessaroc::AssetBundleManager
