#pragma once

namespace Boot {

/// Lets files name the components and data assets of every library.
void RegisterTypes();

}  // namespace Boot
