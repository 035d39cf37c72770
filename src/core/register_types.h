#pragma once

namespace Tessaroc::Core {

/// Lets files name the components of this library and of those below it.
void RegisterTypes();

}  // namespace Tessaroc::Core
