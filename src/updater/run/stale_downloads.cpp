#include "updater/run/stale_downloads.h"

#include "base/file.h"
#include "base/format.h"
#include "resources/assets_file_system.h"
#include "resources/common_const.h"
#include "resources/resource_paths.h"
#include "updater/download/attempt_series.h"
#include "updater/records/app_version_manager.h"
#include "updater/records/deferred_packs.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

namespace fs = std::filesystem;
using Download::NameWithoutExtension;

// A share of a sweep: a few milliseconds of a frame. Removals go to a thread of their own, a share at a time, since
// one removal can wait for a busy disk far longer than a frame.
constexpr int kEntriesPerStep = 1000;
constexpr size_t kRemovalsPerShare = 100;

/// Deletes each file, off the main thread, and says what became of it: nothing for a file that was gone already,
/// else its path and, when it could not be deleted, why.
std::vector<std::pair<std::string, std::optional<std::string>>> RemoveEach(const std::vector<fs::path>& files) {
  std::vector<std::pair<std::string, std::optional<std::string>>> outcomes;
  for (const fs::path& path : files) {
    const std::string file = path.string();
    try {
      // An expired file may have gone already, with a sweep that was cut short.
      if (!FileExists(file)) continue;
      RemoveFile(file);
      outcomes.emplace_back(file, std::nullopt);
    } catch (const IoError& error) {
      outcomes.emplace_back(file, error.what());
    }
  }
  return outcomes;
}

// As a downloaded file is named: its stem ends in "_" and the file's MD5.
bool HasDownloadName(const fs::path& file) {
  const std::string stem = file.stem().string();
  constexpr size_t kDigest = 32;
  if (stem.size() <= kDigest || stem[stem.size() - kDigest - 1] != '_') return false;
  return stem.find_first_not_of("0123456789abcdefABCDEF", stem.size() - kDigest) == std::string::npos;
}

std::unordered_set<std::string> NamedDownloads(const InstalledManifests& manifests) {
  std::unordered_set<std::string> named;
  for (const VersionManifestPtr& manifest : {manifests.LocalResManifest, manifests.LocalDataManifest}) {
    if (!manifest) continue;
    for (const FileDescPtr& entry : manifest->Datas)
      named.insert(ResourcePaths::GetUpdateFileRelativeLocalPath(*entry));
  }
  return named;
}

// Both downloaders' temporary names for each file that a pending pack still has to fetch.
std::unordered_set<std::string> ResumableTemporaries() {
  std::unordered_set<std::string> names;
  for (const auto& [pack, info] : DeferredPacks::Instance().pending) {
    for (const FileDescPtr& entry : info->list) {
      const std::string stem = NameWithoutExtension(ResourcePaths::GetUpdateFileRelativeLocalPath(*entry));
      names.insert(stem + "_tmp");
      names.insert(Format("{0}_{1}_tmp", stem, entry->H));
    }
  }
  return names;
}

std::vector<std::string> Trimmed(std::vector<std::string> folders) {
  for (std::string& name : folders) {
    if (name.starts_with('/')) name.erase(0, 1);
    if (name.ends_with('/')) name.pop_back();
  }
  return folders;
}

// Every prefix under which a remote manifest is cached, whichever naming was in force when it was.
std::vector<std::string> CachedManifestPrefixes() {
  std::vector<std::string> prefixes;
  const std::string locals[] = {std::string(AssetsFileSystem::AppDataResManifestName),
                                AssetsFileSystem::MorvaResManifestName(), "res_resource.json"};
  for (const std::string& local : locals) {
    prefixes.push_back(Format("{0}{1}", local, CommonConst::WellNumUtf8));
  }
  return prefixes;
}

}  // namespace

std::unordered_set<std::string> ManifestsToKeep(const std::vector<VersionDesc>& rounds) {
  std::unordered_set<std::string> kept;
  const auto keep = [&](const std::string& version, UpdateResourceType type) {
    if (!version.empty()) kept.insert(ResourcePaths::GetResManifestName(version, type, true));
  };
  if (const std::optional<AppInfoManifest>& installed = AppVersionManager::AppInfo()) {
    keep(installed->dataResVersion, UpdateResourceType::TableData);
    keep(installed->morvaDataResVersion, UpdateResourceType::NormalResource);
  }
  for (const VersionDesc& round : rounds) keep(round.RemoteMd5, round.Type);
  return kept;
}

StaleDownloadSweep::StaleDownloadSweep(const InstalledManifests& manifests, const std::vector<std::string>& expired,
                                       std::vector<std::string> retained, std::unordered_set<std::string> keptManifests)
    : m_root(AssetsFileSystem::RootFolder()),
      m_named(NamedDownloads(manifests)),
      m_retained(Trimmed(std::move(retained))),
      m_keptManifests(std::move(keptManifests)),
      m_filterPrefix(NameWithoutExtension(AssetsFileSystem::MorvaFilterResManifest()) + "_"),
      m_manifestPrefixes(CachedManifestPrefixes()) {
  for (const std::string& name : expired) {
    if (StaysInsideFolder(name)) m_stale.push_back(m_root / name);
  }
  m_expired = m_stale.size();
  std::error_code error;
  if (fs::is_directory(m_root, error)) m_folders.push_back({fs::directory_iterator(m_root), ""});
}

bool StaleDownloadSweep::Step(ILogger& log) {
  // The expired files go before the walk, which would otherwise find them too.
  if (m_removed < m_expired) return RemoveShare(log) && m_folders.empty();
  Walk(log);
  return m_folders.empty() && RemoveShare(log);
}

void StaleDownloadSweep::Walk(ILogger& log) {
  try {
    for (int visited = 0; !m_folders.empty() && visited < kEntriesPerStep; ++visited) {
      Folder& folder = m_folders.back();
      if (folder.next == fs::directory_iterator()) {
        m_folders.pop_back();
        continue;
      }
      const fs::directory_entry entry = *folder.next;
      // Names are joined, not resolved: the walk follows no link and asks the system nothing per file.
      const std::string filename = entry.path().filename().string();
      const bool inRoot = folder.name.empty();
      const std::string name = inRoot ? filename : folder.name + "/" + filename;
      ++folder.next;  // Before Visit, which may push a folder and so move `folder`.
      Visit(entry, name, inRoot);
    }
  } catch (const fs::filesystem_error& error) {
    log.WarnFormat("{0}", error.what());
    m_folders.clear();
  }
}

bool StaleDownloadSweep::RemoveShare(ILogger& log) {
  if (m_removing.valid()) {
    if (m_removing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    for (const auto& [file, failure] : m_removing.get()) {
      failure ? log.WarnFormat("{0}", *failure) : log.InfoFormat("Delete Expired Res File:{0}", file);
    }
  }
  if (m_removed == m_stale.size()) return true;
  const size_t end = std::min(m_stale.size(), m_removed + kRemovalsPerShare);
  std::vector<fs::path> share(m_stale.begin() + static_cast<std::ptrdiff_t>(m_removed),
                              m_stale.begin() + static_cast<std::ptrdiff_t>(end));
  m_removed = end;
  m_removing = std::async(std::launch::async, RemoveEach, std::move(share));
  return false;
}

void StaleDownloadSweep::Visit(const fs::directory_entry& entry, const std::string& name, bool inRoot) {
  if (entry.is_directory() && !entry.is_symlink()) {
    if (inRoot && name == AssetsFileSystem::DownloadCacheFolderName) return VisitCaches(entry.path());
    if (inRoot && std::ranges::count(m_retained, name) > 0) return;
    m_folders.push_back({fs::directory_iterator(entry.path()), name});
  } else if (!entry.is_directory()) {
    if (IsStaleDownload(entry, name) || (inRoot && IsSupersededManifest(name))) m_stale.push_back(entry.path());
  }
}

bool StaleDownloadSweep::IsStaleDownload(const fs::directory_entry& entry, const std::string& name) const {
  return HasDownloadName(entry.path()) && !m_named.contains(name) &&
         !entry.path().stem().string().starts_with(m_filterPrefix);
}

bool StaleDownloadSweep::IsSupersededManifest(std::string_view name) const {
  // What a save that was cut short left goes with the copy that it was to replace.
  if (name.ends_with(kReplacingSuffix)) name.remove_suffix(kReplacingSuffix.size());
  const bool cached = std::ranges::any_of(m_manifestPrefixes, [&](const std::string& prefix) {
    return name.size() > prefix.size() && name.starts_with(prefix);
  });
  return cached && !m_keptManifests.contains(std::string(name));
}

void StaleDownloadSweep::VisitCaches(const fs::path& caches) {
  const std::unordered_set<std::string> resumable = ResumableTemporaries();
  for (const fs::directory_entry& entry : fs::directory_iterator(caches)) {
    if (!entry.is_directory() && !resumable.contains(entry.path().filename().string())) m_stale.push_back(entry.path());
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
