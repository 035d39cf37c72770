#include "core/register_types.h"

#include "core/pools/poolable_game_object.h"

namespace Tessaroc::Core {

void RegisterTypes() { Host::RegisterComponents<::Framework::MorvaPooler::Scripts::PoolableGameObject>(); }

}  // namespace Tessaroc::Core
