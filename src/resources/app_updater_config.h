#pragma once

#include <memory>
#include <string>

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Where the updater finds its servers and keeps its files.
struct AppUpdaterConfig {
  std::string cdnUrl;
  std::string ossUrl;  ///< The object storage, which backs the CDN up.
  std::string channel;
  std::string remoteRoot;
  bool skipAppUpdater = false;
  std::string localDataRoot;  ///< The folder of the table data.
  std::string environment;
  std::string gate_entry_key;
  std::string entryFileSubDir;
};

class IAppUpdaterConfigLoader {
 public:
  virtual ~IAppUpdaterConfigLoader() = default;
  virtual AppUpdaterConfig Load() = 0;
};

/// Reads the built-in resource "appupdater". Without one, every setting has its default.
class AppUpdaterConfigLoader final : public IAppUpdaterConfigLoader {
 public:
  AppUpdaterConfig Load() override;
};

class AppUpdaterConfigManager {
 public:
  /// Has no effect once the configuration was read.
  static void SetCustomLoader(std::shared_ptr<IAppUpdaterConfigLoader> customLoader);

  /// Loaded on first use.
  static const Runtime::AppUpdaterConfig& AppUpdaterConfig();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
