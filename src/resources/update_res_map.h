#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/ordered_map.h"
#include "resources/version_manifest.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

struct UpdateResItem {
  std::string ResName;
  std::string FileName;  ///< Below the persistent root.
};

/// What the package brought and what is installed, for both kinds of resource. Any may be null.
struct InstalledManifests {
  VersionManifestPtr BuiltInResManifest;
  VersionManifestPtr LocalResManifest;
  VersionManifestPtr BuiltInDataManifest;
  VersionManifestPtr LocalDataManifest;
};

/// Maps each updated resource to the file that holds it. Every other name is served from the package.
class UpdateResMap {
 public:
  void SetUpdateResItem(const FileDesc& fileDesc, std::string localFileName);

  /// Empty when the built-in copy is current.
  std::string GetResLocalFileName(std::string_view ResName) const;

  /// The difference between the built-in and the local manifests, a table entry overwriting an engine resource of the
  /// same name; a kind with either manifest null adds nothing. With `overwrite` it replaces the stored map, and an
  /// empty one removes it; that may throw IoError.
  static UpdateResMap RegenUpdateResMap(const VersionManifestPtr& baseRes, const VersionManifestPtr& currRes,
                                        const VersionManifestPtr& baseData, const VersionManifestPtr& currData,
                                        bool overwrite);
  static UpdateResMap RegenUpdateResMap(const InstalledManifests& manifests, bool overwrite);

  /// RegenUpdateResMap in parts, for a caller that spreads it over frames: the items of one kind's difference, an
  /// entry of the local manifest overwriting one of the same name; either manifest may be missing.
  void AddDifference(const VersionManifestPtr& builtIn, const VersionManifestPtr& local);
  /// Replaces the stored map, as RegenUpdateResMap's `overwrite` does.
  void Store() const;

  OrderedMap<std::string, UpdateResItem> ResMap;
};

class UpdateResMapParser {
 public:
  /// Throws FormatError.
  static UpdateResMap Parse(std::string_view content);
  static Bytes Serialize(const UpdateResMap& resMap);

  /// Sets ResLoadMap from the stored map. One that is empty or damaged is made anew from the manifests.
  static void ReadUpdateResMap(const VersionManifestPtr& builtInResManifest, const VersionManifestPtr& localResManifest,
                               const VersionManifestPtr& builtinDataManifest,
                               const VersionManifestPtr& localDataManifest);
  static void ReadUpdateResMap(const InstalledManifests& manifests);
  /// ReadUpdateResMap in two parts, for a caller that reads the stored map off the main thread. ReadStored: nothing
  /// without the file at `path`, an empty map for one that is empty or damaged; any thread.
  static std::optional<UpdateResMap> ReadStored(const std::string& path);
  static std::optional<UpdateResMap> ReadStored();
  static std::string StoredPath();
  /// Sets ResLoadMap from what ReadStored gave, making it anew from the manifests when that is empty.
  static void UseUpdateResMap(std::optional<UpdateResMap> stored, const InstalledManifests& manifests);

  /// The map that the loaders use; nothing until it is first read.
  static std::optional<UpdateResMap>& ResLoadMap();

  /// The downloaded copy that ResLoadMap names for a resource, whether or not it exists; empty without one.
  static std::string UpdatedPathOf(std::string_view resName);
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
