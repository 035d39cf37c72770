#pragma once

#include "core/logging/logger.h"
#include "resources/update_res_map.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Deletes what interrupted runs left in the persistent root: downloaded files that neither local manifest names, and
/// temporary files that no pending pack will resume. Called when a run completes, so that a run cut short anywhere
/// leaves, once a later one completes, the files that an uninterrupted run leaves.
///
/// Only names of the downloaders' making go: a file whose name holds an MD5 as a downloaded file's does, outside the
/// `retained` folders, and whatever lies in "g_caches". A file that cannot be deleted is logged and left for the next
/// run.
void SweepStaleDownloads(const InstalledManifests& manifests, const std::vector<std::string>& retained, ILogger& log);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
