#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/logging/logger.h"
#include "updater/run/app_updater_context.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Deletes the files that this run's downloads replaced (`expired`, names relative to the persistent root, each logged
/// as it goes), then what interrupted runs and earlier releases left in the persistent root: downloaded files that
/// neither local manifest names, temporary files that no pending pack will resume, and cached remote manifests that no
/// later round reads. Made when a run completes, so that a run cut short anywhere leaves, once a later one completes,
/// the files that an uninterrupted run leaves; the next completed run redoes a sweep that was cut short.
///
/// Only names of the updater's making go: a file whose name holds an MD5 as a downloaded file's does, outside the
/// `retained` folders, whatever lies in "g_caches", and a remote manifest's cached copy in the root whose version is
/// not among `keptManifests` (file names). A file that cannot be deleted is logged and left for the next run.
///
/// It works a share at a time, so that no frame waits for a walk of every file, and deletes on a thread of its own, so
/// that no frame waits for a busy disk. Main thread only.
class StaleDownloadSweep {
 public:
  StaleDownloadSweep(const InstalledManifests& manifests, const std::vector<std::string>& expired,
                     std::vector<std::string> retained, std::unordered_set<std::string> keptManifests);

  /// Does the next share. True once the sweep is over.
  bool Step(ILogger& log);

 private:
  struct Folder {
    std::filesystem::directory_iterator next;
    std::string name;  ///< Relative to the root; empty for the root.
  };

  void Walk(ILogger& log);
  /// True once every file found so far is gone.
  bool RemoveShare(ILogger& log);
  void Visit(const std::filesystem::directory_entry& entry, const std::string& name, bool inRoot);
  bool IsStaleDownload(const std::filesystem::directory_entry& entry, const std::string& name) const;
  bool IsSupersededManifest(std::string_view name) const;
  void VisitCaches(const std::filesystem::path& caches);

  std::filesystem::path m_root;
  std::unordered_set<std::string> m_named;
  std::vector<std::string> m_retained;
  std::unordered_set<std::string> m_keptManifests;
  std::string m_filterPrefix;
  std::vector<std::string> m_manifestPrefixes;
  std::vector<Folder> m_folders;               ///< The walk in progress, the innermost last.
  std::vector<std::filesystem::path> m_stale;  ///< The expired files first, then what the walk found.
  size_t m_expired = 0;
  size_t m_removed = 0;  ///< How many of m_stale have been handed to the removals.
  /// The share being removed, off the main thread; waited for when the sweep goes.
  std::future<std::vector<std::pair<std::string, std::optional<std::string>>>> m_removing;
};

/// The cached remote manifests that a later round may read: those of the installed versions and of this run's rounds.
std::unordered_set<std::string> ManifestsToKeep(const std::vector<VersionDesc>& rounds);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
