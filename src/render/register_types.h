#pragma once

namespace Tessaroc::Rendering {

/// Lets files name the components and data assets of this library and of those below it.
void RegisterTypes();

}  // namespace Tessaroc::Rendering
