#pragma once

#include "core/logging/logger.h"
#include "resources/version_manifest.h"

// What becomes of old downloads when a newer package was installed over them. Both may be cut short at any point and
// done again. They throw IoError.
namespace Tessaroc::AppUpdaterLib::Runtime {

/// Empties the persistent root, except for the folders named in `retained`, whose slashes it trims.
void ClearExternalStorage(std::vector<std::string>& retained, ILogger& log);

/// Makes `local` agree with the package wherever the package has the file. Returns the downloads that this replaces,
/// to be deleted once `local` is stored, so that no stored record names a file that is gone.
std::vector<std::string> PackVerisonBigDoCheckDelFile(const VersionManifest& builtIn, VersionManifest& local,
                                                      ILogger& log);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
