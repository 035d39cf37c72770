#include "updater/run/package_upgrade.h"

#include <filesystem>
#include <unordered_set>

#include "base/file.h"
#include "base/text.h"
#include "resources/assets_file_system.h"
#include "resources/resource_paths.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

void ClearExternalStorage(std::vector<std::string>& retained, ILogger& log) {
  for (std::string& name : retained) {
    if (name.starts_with('/')) name.erase(0, 1);
    if (name.ends_with('/')) name.pop_back();
  }
  const std::string root = AssetsFileSystem::RootFolder();
  std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(root), {});
  // The records that name downloads go before the downloads, so that none names a file that is gone. While app_info.x
  // stands, the next start knows that the wipe is unfinished.
  const auto rank = [](const std::filesystem::path& path) {
    const std::string name = path.filename();
    if (name == AssetsFileSystem::AppInfoFileName) return 2;
    const bool record = name == AssetsFileSystem::UpdateResMap || name == AssetsFileSystem::AppDataResManifestName ||
                        name == AssetsFileSystem::MorvaResManifestName();
    return record ? 0 : 1;
  };
  std::ranges::stable_sort(entries, {}, rank);
  for (const std::filesystem::path& entry : entries) {
    if (!FolderExists(entry)) {
      log.DebugFormat("Deleting file that name is \"{0}\".", entry.string());
      RemoveFile(entry);
    } else if (const std::string name = entry.filename(); std::ranges::count(retained, name) == 0) {
      if (!retained.empty()) log.DebugFormat("Deleting dirrectory that name is \"{0}\".", name);
      RemoveFolder(entry);
    }
  }
  log.InfoFormat("Clear external app folder that name is \"{0}\" completed!", root);
}

std::vector<std::string> PackVerisonBigDoCheckDelFile(const VersionManifest& builtIn, VersionManifest& local,
                                                      ILogger& log) {
  std::unordered_set<std::string_view> packaged;
  for (const FileDescPtr& entry : builtIn.Datas) packaged.insert(entry->N);
  // A file that only the old package held went with it. Left listed, it would never be fetched.
  std::erase_if(local.Datas, [&](const FileDescPtr& entry) {
    return !packaged.contains(entry->N) && !FileExists(ResourcePaths::GetUpdateFileLocalPath(*entry));
  });

  local.InitDic();
  std::vector<std::string> replaced;
  for (const FileDescPtr& entry : builtIn.Datas) {
    if (const FileDesc* old = local.FileDscsDic(entry->N)) {
      const std::string path = ResourcePaths::GetUpdateFileLocalPath(*old);
      // A download under the plain name that the package's copy now serves, left by a merge cut short.
      const bool leftover = old->H == entry->H && ResourcePaths::GetUpdateFileRelativeLocalPath(*old) == old->N &&
                            !EqualsIgnoringCase(Md5OfFile(path).value_or(old->H), old->H);
      if (old->H == entry->H && !leftover) continue;
      if (FileExists(path)) {
        replaced.push_back(path);
      } else {
        log.InfoFormat("PackVerisonBigDoCheckDelFile no del file only Copy=={0}", path);
      }
    }
    local.UpdateInnerFile(entry);
  }
  return replaced;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
