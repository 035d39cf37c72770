#include "core/register_types.h"

#include "core/logging/logger_provider.h"
#include "core/pools/poolable_game_object.h"
#include "host/system/lifecycle.h"

namespace Tessaroc::Core {

void RegisterTypes() {
  Host::RegisterComponents<::Framework::MorvaPooler::Scripts::PoolableGameObject>();
  Host::Lifecycle::AtStartup(&Log4Net::Morva::RuntimeInitializer::InitLog4Net);
}

}  // namespace Tessaroc::Core
