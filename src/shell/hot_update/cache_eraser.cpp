#include "shell/hot_update/cache_eraser.h"

#include "base/file.h"
#include "base/format.h"
#include "host/content/stowables.h"
#include "host/system/console.h"
#include "host/system/package.h"
#include "host/system/preferences.h"
#include "shell/hot_update/hot_context.h"

namespace Framework::Resource::HotUpdate::CacheEraser {

namespace Console = Host::Console;

void TryErase(const std::string& binVersion) {
  constexpr std::string_view kKey = "__CacheEraser_InstalledVersion";
  Console::Log("[CacheEraser] TryErase " + binVersion);
  if (const std::string stored = Host::Preferences::GetText(kKey); !stored.empty()) {
    const HotVersion current = HotVersion::Parse(binVersion);
    const std::optional<HotVersion> installed = HotVersion::TryParse(stored);
    if (installed && installed->MajorMinor() == current.MajorMinor()) return;
  }
  Console::Log("[CacheEraser] clear cache for new version " + binVersion);
  ClearCache();
  Host::Preferences::SetText(kKey, binVersion);
  // At once: after a kill in mid-download, the next start must not wipe the finished bundles.
  Host::Preferences::Save();
}

void ClearCache() {
  try {
    // It names the content wiped here; kept, it would make the version check weigh the new application against that.
    Tessaroc::RemoveFile(HotContext::VersionFilePath());
    for (const std::string& folder : {Host::Package::PersistentFolder() + "/Cache", GetStowablesCachePath()}) {
      if (!Tessaroc::FolderExists(folder)) continue;
      Console::Log("[CacheEraser] clear cache " + folder);
      Tessaroc::RemoveFolder(folder);
    }
    Host::Stowables::ForgetCatalogue();
  } catch (const std::exception& error) {
    Console::Error(Tessaroc::Format("[CacheEraser] clear cache failed {0}", error));
  }
}

std::string GetStowablesCachePath() { return Host::Stowables::CacheFolder(); }

}  // namespace Framework::Resource::HotUpdate::CacheEraser
