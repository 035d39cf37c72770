/*
 * Registers the core types first and then this library's components with the host, so one call to
 * RegisterTypes covers both.
 */
#include "updater/register_types.h"

#include "core/register_types.h"
#include "updater/app_updater_debug_view.h"
#include "updater/coroutine_hosts.h"

namespace Tessaroc::AppUpdaterLib {

void RegisterTypes() {
  Core::RegisterTypes();
  Host::RegisterComponents<Runtime::AppUpdaterService, Runtime::AppUpdaterDebugView,
                           Runtime::Utilities::CoroutineEngine, CoroutineHost>();
}

}  // namespace Tessaroc::AppUpdaterLib
