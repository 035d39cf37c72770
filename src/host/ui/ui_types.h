#pragma once

namespace Host {

/// Lets files name the components and assets of this folder. For the application.
void RegisterUiTypes();

}  // namespace Host
