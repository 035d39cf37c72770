/*
 * Keeps a few process-wide settings in one global struct and offers helpers for paths and for
 * showing numbers. Most path questions go straight to AssetsFileSystem; GetWritePath adds its own
 * root folder and makes it on first use. The setters only store, and nothing here acts on the
 * values.
 */
#include "bundles/common/ab_help.h"

#include "base/file.h"
#include "base/format.h"
#include "resources/assets_file_system.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

using namespace AppUpdaterLib::Runtime;

struct Settings {
  std::shared_ptr<const ResManifest> catalogue;
  std::string assetVer;
  bool isFirstRun = false;
  Host::Ref<Host::Component> coroutineHandle;
  bool rootMade = false;
};

}  // namespace

// Hands out the stored pointer itself, so that a loader can assign a new catalogue. Whoever copied
// the old pointer keeps a valid old catalogue.
std::shared_ptr<const ResManifest>& AbHelp::AbConfig() { return Global<Settings>().catalogue; }
const std::optional<UpdateResMap>& AbHelp::ResLoadMap() { return UpdateResMapParser::ResLoadMap(); }
const std::string& AbHelp::AssetVer() { return Global<Settings>().assetVer; }
void AbHelp::SetAssetVer(std::string version) { Global<Settings>().assetVer = std::move(version); }
bool AbHelp::IsFirstRun() { return Global<Settings>().isFirstRun; }
void AbHelp::SetIsFirstRun(bool firstRun) { Global<Settings>().isFirstRun = firstRun; }
const Host::Ref<Host::Component>& AbHelp::CoroutineHandle() { return Global<Settings>().coroutineHandle; }
void AbHelp::SetCoroutineHandle(Host::Ref<Host::Component> handle) {
  Global<Settings>().coroutineHandle = std::move(handle);
}

std::string AbHelp::GetPlatformStr() { return AssetsFileSystem::GetPlatformStr(); }
std::string AbHelp::GetPlatformNameNoSlash() { return Utility::GetPlatformName(); }
const std::string& AbHelp::PersistentDataPath() { return AssetsFileSystem::PersistentDataPath(); }

std::string AbHelp::GetWritePath(std::string_view path, bool createFolder, std::string_view ext) {
  // An empty path gives an empty result and does not make the root folder.
  if (path.empty()) return {};
  const std::string root = PersistentDataPath() + "/" + RootFolder;
  if (bool& made = Global<Settings>().rootMade; !made) {
    MakeFolders(root);
    // Set only after the folder is made, so a throw above leaves the next call to try again. Once
    // it is set, a root deleted later is not made again here.
    made = true;
  }
  return AssetsFileSystem::GetPathUnder(root, path, createFolder, ext);
}

void AbHelp::DeleteRootFolder() { RemoveFolder(GetWritePath(RootFolder)); }

std::string AbHelp::GetSizeStr(double size) { return SizeText(size); }

std::string AbHelp::GetTriStr(double size) {
  // Both limits are exclusive: 12345 gives "1.23W", 10000 still gives "10.00K", and 1000 gives
  // "1000.00".
  if (size > 10000) return Format("{0:.2f}W", size / 10000);
  return size > 1000 ? Format("{0:.2f}K", size / 1000) : Format("{0:.2f}", size);
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
