#pragma once

namespace Art {

/// Lets files name the components of this library and of those below it.
void RegisterTypes();

}  // namespace Art
