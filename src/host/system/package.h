#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/ordered_map.h"

namespace Host {

inline constexpr int kLayerCount = 32;

/// The same on every machine, because remote file names are built from it.
inline constexpr std::string_view kPlatformName = "Android";

inline constexpr std::string_view kHostVersion = "1.0.0";

/// The content of a package's settings.json.
struct Settings {
  std::string applicationId;
  std::string version;
  std::string firstScene;  ///< Relative to the data folder.
  bool development = false;
  std::string preferencesKey;
  std::string preferencesIv;
  std::array<std::string, kLayerCount> layerNames;
  Tessaroc::Bytes contentKey;  ///< The Ed25519 public key of the catalogues. Without one, none verifies.
  std::string masterCdn;       ///< A host, as it stands in the content's addresses.
  std::string backupCdn;
  Tessaroc::TextMap servers;  ///< Endpoints by the server's name.
};

/// The installed application: its settings and folders. Fixed from the start on, so any thread may read it.
/// Folders are absolute and have no trailing slash.
namespace Package {

/// For the application. Throws an error that names the folder or setting at fault. Makes the persistent folder.
void Open(const std::string& packageFolder, const std::string& persistentFolder);

const Host::Settings& Settings();

/// Fails, naming settings.json and the row, at the first row of `servers` whose name `names` does not hold. For the
/// layer that knows the server table, which the host does not.
void RefuseOtherServers(std::span<const std::string> names);

/// The package's "Assets".
const std::string& DataFolder();

/// The built-in files: "Assets/BuiltIn".
std::string BuiltInFolder();

/// The one place that the application writes to.
const std::string& PersistentFolder();

/// -1 when no layer has that name.
int LayerByName(std::string_view name);

}  // namespace Package
}  // namespace Host
