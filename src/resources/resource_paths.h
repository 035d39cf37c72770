#pragma once

#include <boost/describe/enum.hpp>
#include <optional>

#include "resources/file_desc.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// NormalResource stands for the engine's resources.
BOOST_DEFINE_ENUM_CLASS(UpdateResourceType, UnKnow, TableData, NormalResource)

/// What manifests and downloaded files are called.
struct ResourcePaths {
  /// A remote name ends in "%23" and `version`, on the servers and in the cache alike.
  static std::string GetResManifestName(std::string_view version, UpdateResourceType type, bool remote);

  static bool IsMorvaResFile(const FileDesc& desc);

  /// Below the persistent root. It holds the MD5, so a new copy never overwrites the old one; only the engine's ".json"
  /// files keep their plain names.
  static std::string GetUpdateFileRelativeLocalPath(const FileDesc& desc);
  static std::string GetUpdateFileLocalPath(const FileDesc& desc);

  /// Whether the updater or the bundle loaders keep this place below the persistent root for themselves: the local
  /// manifests and the cached remote ones, the map of updated files, the app info, and the temporary files.
  static bool IsOwnFile(std::string_view relativePath);
};

/// In lower case. Nothing for a file that is missing or cannot be read. Any thread.
std::optional<std::string> Md5OfFile(const std::string& path);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
