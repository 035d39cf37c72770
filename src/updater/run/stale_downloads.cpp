#include "updater/run/stale_downloads.h"

#include <filesystem>
#include <unordered_set>

#include "base/file.h"
#include "base/format.h"
#include "resources/assets_file_system.h"
#include "resources/resource_paths.h"
#include "updater/download/attempt_series.h"
#include "updater/records/deferred_packs.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

namespace fs = std::filesystem;
using Download::NameWithoutExtension;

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

std::vector<fs::path> StaleFiles(const InstalledManifests& manifests, const std::vector<std::string>& retained) {
  const fs::path root = AssetsFileSystem::RootFolder();
  const std::unordered_set<std::string> named = NamedDownloads(manifests);
  const std::string filter = NameWithoutExtension(AssetsFileSystem::MorvaFilterResManifest());
  std::vector<fs::path> stale;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = fs::relative(entry->path(), root).generic_string();
    if (entry.depth() == 0 && entry->is_directory() &&
        (name == AssetsFileSystem::DownloadCacheFolderName || std::ranges::count(retained, name) > 0)) {
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file() && HasDownloadName(entry->path()) && !named.contains(name) &&
               !entry->path().stem().string().starts_with(filter + "_")) {
      stale.push_back(entry->path());
    }
  }
  const fs::path caches = root / AssetsFileSystem::DownloadCacheFolderName;
  if (!fs::is_directory(caches)) return stale;
  const std::unordered_set<std::string> resumable = ResumableTemporaries();
  for (const fs::directory_entry& entry : fs::directory_iterator(caches)) {
    if (!entry.is_directory() && !resumable.contains(entry.path().filename().string())) stale.push_back(entry.path());
  }
  return stale;
}

std::vector<std::string> Trimmed(std::vector<std::string> folders) {
  for (std::string& name : folders) {
    if (name.starts_with('/')) name.erase(0, 1);
    if (name.ends_with('/')) name.pop_back();
  }
  return folders;
}

}  // namespace

void SweepStaleDownloads(const InstalledManifests& manifests, const std::vector<std::string>& retained, ILogger& log) {
  std::vector<fs::path> stale;
  try {
    stale = StaleFiles(manifests, Trimmed(retained));
  } catch (const fs::filesystem_error& error) {
    return log.WarnFormat("{0}", error.what());
  }
  for (const fs::path& file : stale) {
    try {
      RemoveFile(file);
      log.InfoFormat("Delete Expired Res File:{0}", file.string());
    } catch (const IoError& error) {
      log.WarnFormat("{0}", error.what());
    }
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
