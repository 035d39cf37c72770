/*
 * Registers the core layer's components first, then the legacy manager's two with the host.
 */
#include "bundles/register_types.h"

#include "bundles/legacy/ab_mgr_handle.h"
#include "core/register_types.h"

namespace Tessaroc::AssetBundleManager {

void RegisterTypes() {
  Core::RegisterTypes();
  Host::RegisterComponents<Runtime::ABMgrHandle, Runtime::ABMgr>();
}

}  // namespace Tessaroc::AssetBundleManager
