#pragma once

namespace WireletHelper {

/// Lets scene files name our components, and those of the layers below.
void RegisterTypes();

}  // namespace WireletHelper
