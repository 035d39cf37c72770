#pragma once

namespace SDK {

/// Lets files name the components of this library and of those below it.
void RegisterTypes();

}  // namespace SDK
