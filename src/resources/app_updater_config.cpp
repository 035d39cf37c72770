/*
 * Reads the updater's settings once and keeps them for later callers. The manager asks the custom
 * loader if one was set by then, and otherwise the loader of the built-in resource.
 */
#include "resources/app_updater_config.h"

#include "base/data_node.h"
#include "host/scene/built_in_resources.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

struct ConfigSlot {
  std::shared_ptr<IAppUpdaterConfigLoader> customLoader;
  // Empty until the first successful load. Nothing here resets it afterwards, so the reference
  // handed out stays on the same settings.
  std::optional<AppUpdaterConfig> config;
};

}  // namespace

AppUpdaterConfig AppUpdaterConfigLoader::Load() {
  const auto file = Host::BuiltInResources::Load<Host::FileAsset>("appupdater");
  if (!file) return {};
  const DataNode root = DataNode::Parse(file->Text(), "appupdater");
  return {
      .cdnUrl = TextOrEmpty(root, "cdnUrl"),
      .ossUrl = TextOrEmpty(root, "ossUrl"),
      .channel = TextOrEmpty(root, "channel"),
      .remoteRoot = TextOrEmpty(root, "remoteRoot"),
      .skipAppUpdater = FlagOrFalse(root, "skipAppUpdater"),
      .localDataRoot = TextOrEmpty(root, "localDataRoot"),
      .environment = TextOrEmpty(root, "environment"),
      .gate_entry_key = TextOrEmpty(root, "gate_entry_key"),
      .entryFileSubDir = TextOrEmpty(root, "entryFileSubDir"),
  };
}

void AppUpdaterConfigManager::SetCustomLoader(std::shared_ptr<IAppUpdaterConfigLoader> customLoader) {
  Global<ConfigSlot>().customLoader = std::move(customLoader);
}

const AppUpdaterConfig& AppUpdaterConfigManager::AppUpdaterConfig() {
  ConfigSlot& slot = Global<ConfigSlot>();
  // The slot is filled only after Load returns. If a loader throws, it stays empty and the next
  // call tries again.
  if (!slot.config) slot.config = slot.customLoader ? slot.customLoader->Load() : AppUpdaterConfigLoader().Load();
  return *slot.config;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
