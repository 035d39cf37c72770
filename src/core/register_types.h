#pragma once

namespace Tessaroc::Core {

/// Lets files name the components of this library and of those below it, and has the logging configuration read as
/// the application starts.
void RegisterTypes();

}  // namespace Tessaroc::Core
