#pragma once

#include "host/scene/routine.h"

// What lies between the update and the hand-over. A missing or malformed asset throws.
namespace Boot {

/// Compiles the shader variants labelled "all_shader", which stay loaded.
Host::Routine WarmUpShader();

/// Loads the metadata of "aot_list.json" and then the code modules of "hotfix_list.json", in order and each list once.
/// They come through the addressable asset system, and so from bundles that match the signed catalogue.
Host::Routine ToLoadDLL();

}  // namespace Boot
